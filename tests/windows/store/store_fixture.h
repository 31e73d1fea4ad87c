// Shared set-up of the Store tests: a fresh database with a few items and one user.
#pragma once

#include <QBuffer>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/data.h"
#include "data/database.h"
#include "store/store.h"
#include "testing/test_driver.h"
#include "ui/window.h"
#include "windows/windows.h"

namespace store_fixture {

// The Store's element keys under short names, for the scripts and for the helpers below. Another
// window's fixture may use the same words for its own keys, so a test file that needs several
// fixtures imports each namespace inside the test that uses it.
inline constexpr ui::Key selection = keys::store::selection;
inline constexpr ui::Key mode = keys::store::mode;
inline constexpr ui::Key search = keys::store::search;
inline constexpr ui::Key money = keys::store::money;
inline constexpr ui::Key image = keys::store::image;
inline constexpr ui::Key table = keys::store::table;
inline std::string store_title() {
    return ui::main_title("Store");
}

// One row to insert. The defaults let a test name only the fields it cares about, but designated
// initialisers must follow the order of declaration: .stock comes before .profit, so moving a
// field can stop callers such as init_shop from compiling.
struct Item {
    std::int64_t id;
    std::string name;
    double price = 1.0;
    std::int64_t stock = 10;
    std::optional<std::string> barcode = std::nullopt;
    double profit = 0.0;
};

// Inserts the items in one transaction: a fixture of many items stays quick.
inline void add_items(const std::vector<Item>& items) {
    Connection connection;
    Transaction transaction(connection);
    Statement insert = connection.prepare(
        "INSERT INTO Items (\"ID\", \"Name\", \"Price\", \"Profit\", \"Stock\", \"Barcode\") "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    for (const Item& item : items) {
        // The numbers follow the INSERT's column list, not the struct: profit is ?4 and stock ?5,
        // although Item declares stock before profit.
        insert.bind(1, Value{item.id});
        insert.bind(2, Value{item.name});
        insert.bind(3, Value{item.price});
        insert.bind(4, Value{item.profit});
        insert.bind(5, Value{item.stock});
        // An item without a barcode binds an empty Value, not some placeholder text.
        insert.bind(6, item.barcode ? Value{*item.barcode} : Value{});
        insert.step();
        // SQLite takes no new bindings on a statement that was stepped and not yet reset. A reset
        // keeps the old values bound, so the loop binds all six each time and nothing of one item
        // reaches the next.
        insert.reset();
    }
    transaction.commit();
}

// Ann Lee ("ann", password "secret") with the given balance, log-out question and search mode.
inline void add_user(double balance = 0.0, std::int64_t ask_log_out = 1,
                     const std::string& search_mode = "Name") {
    append_users("Ann", "Lee", "ann", "secret");
    // append_users gets only the names, the username and the password. The row must exist before
    // these calls, since each finds it by username to set one more column.
    set_value_table("Users", "Username", Value{std::string("ann")}, "Balance", Value{balance});
    set_value_table("Users", "Username", Value{std::string("ann")}, "Ask Log Out", Value{ask_log_out});
    set_value_table("Users", "Username", Value{std::string("ann")}, "Search Mode", Value{search_mode});
}

// Reads what is stored, not what a window shows, so a test can tell a wrong write from a wrong
// display.
inline Value user_value(const std::string& property) {
    return get_value_table("Users", "Username", Value{std::string("ann")}, property);
}

inline Value item_value(std::int64_t id, const std::string& property) {
    return get_value_table("Items", "ID", Value{id}, property);
}

// A 406 x 406 PNG, as the Items window stores item pictures.
inline QByteArray item_picture() {
    QImage picture(406, 406, QImage::Format_RGB888);
    picture.fill(QColor(200, 30, 90));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

inline Blob to_blob(const QByteArray& bytes) {
    // The range is taken by size, not up to a terminating zero, since PNG data contains zero
    // bytes.
    const auto* begin = reinterpret_cast<const std::byte*>(bytes.constData());
    return Blob(begin, begin + bytes.size());
}

inline std::string cell(ui::Window& window, int row, int column) {
    // The row counts the rows as listed, from 0, so searches and deletions shift it: with items 1
    // to 30 listed, item 20 is row 19, and row 18 once item 2 is gone.
    auto* view = qobject_cast<QTableView*>(window.widget(table));
    return view->model()->index(row, column).data().toString().toStdString();
}

// Any label of the window, captions of boxes included.
inline bool shows_label(ui::Window& window, const std::string& text) {
    // findChildren goes down through nested widgets by default, which is how captions inside boxes
    // are found. The text must match as a whole.
    for (const QLabel* label : window.dialog()->findChildren<QLabel*>()) {
        if (label->text().toStdString() == text) {
            return true;
        }
    }
    return false;
}

inline ui::testing::Step expect_label(const std::string& text) {
    // The lambda keeps its own copy of the text, as the step runs later, when the script reaches
    // it and the caller's string may be gone.
    return ui::testing::check("expect the label \"" + text + "\"", [text](ui::Window& window) {
        if (!shows_label(window, text)) {
            throw ui::testing::ScriptFailure("no label \"" + text + "\" in " + window.title());
        }
    });
}

inline ui::testing::Step expect_selected(std::optional<int> row) {
    return ui::testing::check("expect the selected row", [row](ui::Window& window) {
        const std::vector<int> rows = window.selected_rows(table);
        // Only the first selected row counts. An empty optional stands for no selection and equals
        // only another empty one, so row 0 and no selection are told apart.
        const std::optional<int> seen = rows.empty() ? std::nullopt : std::optional<int>(rows.front());
        if (seen != row) {
            throw ui::testing::ScriptFailure("expected row " + (row ? std::to_string(*row) : "none") +
                                             ", saw " + (seen ? std::to_string(*seen) : "none"));
        }
    });
}

inline ui::testing::Step expect_rows(int count, int top_row) {
    return ui::testing::check("expect the table's rows and scroll", [count, top_row](ui::Window& window) {
        const int seen_count = window.table_row_count(table);
        const int seen_top = window.table_top_row(table);
        // Both numbers are needed: a refresh may keep the row count and still jump to the top.
        if (seen_count != count || seen_top != top_row) {
            throw ui::testing::ScriptFailure("expected " + std::to_string(count) + " rows from row " +
                                             std::to_string(top_row) + ", saw " + std::to_string(seen_count) +
                                             " from row " + std::to_string(seen_top));
        }
    });
}

inline ui::testing::Step expect_picture(const QByteArray& picture, const std::string& what) {
    return ui::testing::check("expect the picture " + what, [picture, what](ui::Window& window) {
        if (window.picture_of(image) != picture) {
            throw ui::testing::ScriptFailure("the image element does not show " + what);
        }
    });
}

// Replaces the search text as a user does who selects it all and types anew.
inline ui::testing::Step retype_search(const std::string& text) {
    return ui::testing::act("retype the search as \"" + text + "\"", [text](ui::Window& window) {
        auto* line = qobject_cast<QLineEdit*>(window.widget(search));
        line->setFocus();
        // With everything selected, the first key typed replaces the old text. An empty text sends
        // no key at all, so this step cannot clear the search; a Backspace on the selection does
        // that.
        line->selectAll();
        QTest::keyClicks(line, QString::fromStdString(text));
    });
}

}  // namespace store_fixture
