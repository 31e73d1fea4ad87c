// How each table the windows show lays out its rows: which columns of the database it holds, in which
// order, under which heading, how wide and how each value reads. The data functions reshape and format the
// rows by these descriptions, the windows take their headings, widths and column positions from them, and
// the History export its first line. A column added to a table is added here once.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "data/schema.h"

// How a value reads in its table.
enum class Shown {
    as_stored,     // the value itself: a text, or a whole number the table writes in digits
    money,         // an amount as money text
    flag,          // "True" for any non-zero number, otherwise "False"
    marked,        // none as the empty marker, anything else as stored
    money_marked,  // none as the empty marker, an amount as money text
    hidden,        // kept in the row for the window's own use, never shown; hidden columns come last
};

struct LayoutColumn {
    std::string_view name;     // the database column the value comes from
    std::string_view heading;  // what the table heads the column with
    int width = 0;             // in characters of the table's font
    Shown shown = Shown::as_stored;
};

// The position of a column in its table's rows as stored, or std::invalid_argument when the schema has no
// such table or column (which stops the build when asked in a constant expression).
constexpr std::size_t schema_position(std::string_view table, std::string_view column) {
    for (const TableSchema& schema : database_tables) {
        if (schema.name != table) {
            continue;
        }
        for (std::size_t position = 0; position < schema.columns.size(); ++position) {
            if (schema.columns[position] == column) {
                return position;
            }
        }
        throw std::invalid_argument("the schema's table has no such column");
    }
    throw std::invalid_argument("the schema has no such table");
}

template <std::size_t Count>
struct TableLayout {
    std::string_view table;  // the database table the rows are read from
    std::array<LayoutColumn, Count> columns;

    static constexpr std::size_t size() { return Count; }

    // The position of a column in the layout's rows, or std::invalid_argument for a name it does not hold
    // (which stops the build when asked in a constant expression).
    constexpr std::size_t position(std::string_view name) const {
        for (std::size_t index = 0; index < Count; ++index) {
            if (columns[index].name == name) {
                return index;
            }
        }
        throw std::invalid_argument("the table layout has no such column");
    }

    // Where each of the layout's values sits in the row as stored.
    constexpr std::array<std::size_t, Count> schema_positions() const {
        std::array<std::size_t, Count> positions{};
        for (std::size_t index = 0; index < Count; ++index) {
            positions[index] = schema_position(table, columns[index].name);
        }
        return positions;
    }

    constexpr std::size_t shown_count() const {
        std::size_t count = 0;
        while (count < Count && columns[count].shown != Shown::hidden) {
            ++count;
        }
        return count;
    }

    // A layout is sound when every column is in the schema once and the hidden ones follow the shown ones.
    constexpr bool is_sound() const {
        const std::array<std::size_t, Count> positions = schema_positions();
        for (std::size_t index = 0; index < Count; ++index) {
            const bool hidden = columns[index].shown == Shown::hidden;
            if (hidden != (index >= shown_count())) {
                return false;
            }
            for (std::size_t other = 0; other < index; ++other) {
                if (positions[other] == positions[index]) {
                    return false;
                }
            }
        }
        return true;
    }

    // The shown columns' headings and widths, as a table element takes them.
    std::vector<std::string> headings() const {
        std::vector<std::string> texts;
        for (std::size_t index = 0; index < shown_count(); ++index) {
            texts.emplace_back(columns[index].heading);
        }
        return texts;
    }
    std::vector<int> widths() const {
        std::vector<int> characters;
        for (std::size_t index = 0; index < shown_count(); ++index) {
            characters.push_back(columns[index].width);
        }
        return characters;
    }
};

namespace table_layout {

// The Items window's table (clean_items, format_items_admin); the levels are set there, never shown.
inline constexpr TableLayout<8> items{"Items",
                                      {{{"ID", "ID", 9, Shown::as_stored},
                                        {"Name", "Name", 42, Shown::as_stored},
                                        {"Price", "Price", 9, Shown::money},
                                        {"Profit", "Profit", 9, Shown::money},
                                        {"Stock", "Stock", 9, Shown::as_stored},
                                        {"Barcode", "Barcode", 27, Shown::marked},
                                        {"Reorder Level", "Reorder Level", 0, Shown::hidden},
                                        {"Restock To", "Restock To", 0, Shown::hidden}}}};

// The Users window's table (clean_users, format_users_admin); the password hash never leaves the database.
inline constexpr TableLayout<7> users{"Users",
                                      {{{"First Name", "First Name", 20, Shown::as_stored},
                                        {"Last Name", "Last Name", 20, Shown::as_stored},
                                        {"Username", "Username", 19, Shown::as_stored},
                                        {"Locked", "Locked", 16, Shown::flag},
                                        {"Ask Log Out", "Ask Log Out", 16, Shown::flag},
                                        {"Search Mode", "Search Mode", 16, Shown::as_stored},
                                        {"Balance", "Balance", 16, Shown::money}}}};

// The Store's table (clean_items_store). The barcode search asks the database, whose index on the barcode
// finds the item at once, and the purchase reads the profit itself, so the list holds neither.
inline constexpr TableLayout<4> store{"Items",
                                      {{{"ID", "ID", 9, Shown::as_stored},
                                        {"Name", "Name", 40, Shown::as_stored},
                                        {"Price", "Price", 9, Shown::money},
                                        {"Stock", "Stock", 9, Shown::as_stored}}}};

// The History window's table and its export (format_history_admin): the ID is kept last, for deleting rows.
inline constexpr TableLayout<13> history{"History",
                                         {{{"Date", "Date", 12, Shown::as_stored},
                                           {"Time", "Time", 12, Shown::as_stored},
                                           {"User", "User", 49, Shown::marked},
                                           {"Mode", "Mode", 12, Shown::as_stored},
                                           {"Action", "Action", 20, Shown::as_stored},
                                           {"Description", "Description", 49, Shown::as_stored},
                                           {"Total", "Total", 12, Shown::money_marked},
                                           {"Old Balance", "Old Balance", 14, Shown::money_marked},
                                           {"New Balance", "New Balance", 14, Shown::money_marked},
                                           {"Old Stock", "Old Stock", 12, Shown::marked},
                                           {"New Stock", "New Stock", 12, Shown::marked},
                                           {"Profit", "Profit", 12, Shown::money_marked},
                                           {"ID", "ID", 0, Shown::hidden}}}};

static_assert(items.is_sound() && users.is_sound() && store.is_sound() && history.is_sound());

}  // namespace table_layout
