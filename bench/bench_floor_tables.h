// What each table window's table shows, for its floor: the columns in the table's order, how each reads,
// and the order of the rows.
#pragma once

#include "bench_floors.h"

namespace bench {

// The Store: every item by ID; the barcode and the profit are not shown.
inline const FloorTable store_floor{"Items",
                                   {{"ID", FloorShown::number},
                                    {"Name", FloorShown::text},
                                    {"Price", FloorShown::money},
                                    {"Stock", FloorShown::number}},
                                   FloorOrder::by_number};

// The Items window: every item by ID, without its picture.
inline const FloorTable items_floor{"Items",
                                   {{"ID", FloorShown::number},
                                    {"Name", FloorShown::text},
                                    {"Price", FloorShown::money},
                                    {"Profit", FloorShown::money},
                                    {"Stock", FloorShown::number},
                                    {"Barcode", FloorShown::marked_text}},
                                   FloorOrder::by_number};

// The Users window: every user by the lower-cased first name, last name and username; no password.
inline const FloorTable users_floor{"Users",
                                   {{"First Name", FloorShown::text},
                                    {"Last Name", FloorShown::text},
                                    {"Username", FloorShown::text},
                                    {"Locked", FloorShown::flag},
                                    {"Ask Log Out", FloorShown::flag},
                                    {"Search Mode", FloorShown::text},
                                    {"Balance", FloorShown::money}},
                                   FloorOrder::by_names};

// The History window: every row, the newest first.
inline const FloorTable history_floor{"History",
                                     {{"Date", FloorShown::text},
                                      {"Time", FloorShown::text},
                                      {"User", FloorShown::marked_text},
                                      {"Mode", FloorShown::text},
                                      {"Action", FloorShown::text},
                                      {"Description", FloorShown::text},
                                      {"Total", FloorShown::marked_money},
                                      {"Old Balance", FloorShown::marked_money},
                                      {"New Balance", FloorShown::marked_money},
                                      {"Old Stock", FloorShown::marked_number},
                                      {"New Stock", FloorShown::marked_number},
                                      {"Profit", FloorShown::marked_money}},
                                     FloorOrder::newest_first};

}  // namespace bench
