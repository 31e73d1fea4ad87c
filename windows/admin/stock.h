// The Stock window's keys and working state, and the shopping list it exports: the low items with what to
// buy, as a CSV file and as a one-page PDF ready to print.
#pragma once

#include <QByteArray>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "data/operations_stock.h"
#include "ui/table_search.h"
#include "ui/window.h"
#include "windows/history_csv.h"

// The window's event keys, for the window and its tests.
namespace keys::stock {
inline constexpr ui::Key selection{"-INPUT_STOCK_SELECTION-"};
inline constexpr ui::Key search{"-INPUT_STOCK_SEARCH-"};
inline constexpr ui::Key quantity{"-INPUT_QUANTITY-"};
inline constexpr ui::Key table{"-TABLE_STOCK-"};
inline constexpr ui::Key receive{"-BUTTON_RECEIVE-"};
inline constexpr ui::Key count{"-BUTTON_COUNT-"};
inline constexpr ui::Key export_csv{"-BUTTON_EXPORT_CSV-"};
inline constexpr ui::Key export_pdf{"-BUTTON_EXPORT_PDF-"};
}  // namespace keys::stock

// The table's headings and widths, in characters of its font.
inline const std::vector<std::string> stock_headings{"ID",         "Name",  "Stock", "Reorder Level",
                                                     "Restock To", "To Buy"};
inline const std::vector<int> stock_widths{12, 60, 16, 20, 18, 16};

// A line's cells as the table shows them: the empty marker where a level or To Buy is none.
std::vector<std::string> get_stock_cells(const StockLine& line);

// The shopping list: the low items, in the table's order.
std::vector<StockLine> get_shopping_list(const std::vector<StockLine>& lines);
// Its CSV: "Item" and "To Buy" under their headings, each name guarded as what people typed.
void write_shopping_list_csv(const std::vector<StockLine>& list, const CsvOutput& output);
// Its PDF: one page with a heading, the date, and a row per item with what to buy and a box to tick, in the
// program's fonts; the rows grow smaller when many must fit.
QByteArray make_shopping_list_pdf(const std::vector<StockLine>& list, const std::string& date);
