// Shared set-up of the Users window tests: accounts written straight into a fresh database (the password
// hash is slow and never read here), and checks of what the window shows.
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "admin/users.h"
#include "data/data.h"
#include "data/database.h"
#include "testing/test_driver.h"
#include "ui/window.h"
#include "windows/windows.h"

namespace users_fixture {

// Short names for the window's keys, shared by the helpers below and the tests. In this namespace
// the lower-case value is the key of a widget, while Value is what the database stores, so the two
// differ by case alone.
inline constexpr ui::Key selection = keys::users::selection;
inline constexpr ui::Key search = keys::users::search;
inline constexpr ui::Key property = keys::users::property;
inline constexpr ui::Key value = keys::users::value;
inline constexpr ui::Key value_combo = keys::users::value_combo;
inline constexpr ui::Key table = keys::users::table;

inline const std::string users_title = ui::main_title("Users");

inline const WindowResult went_back{WindowState::admin, std::nullopt, Mode::user};

// One account to write. The defaults let a test name just the fields it is about. The flags are
// 64-bit integers because they are bound as integer values.
struct User {
    std::string first_name;
    std::string last_name;
    std::string username;
    double balance = 0.0;
    std::int64_t locked = 0;
    std::int64_t ask_log_out = 1;
    std::string search_mode = "Name";
};

// The storage is set up before the connection opens, and all rows go in under one transaction, so
// nothing is committed until the last account is written.
inline void add_users(const std::vector<User>& users) {
    init_storage();
    Connection connection;
    Transaction transaction(connection);
    // The password is a literal, not a parameter, so from there on the parameter numbers run one
    // behind the columns: Locked is the fifth column but is bound as ?4.
    Statement insert = connection.prepare(
        "INSERT INTO Users (\"First Name\", \"Last Name\", \"Username\", \"Password\", \"Locked\", "
        "\"Ask Log Out\", \"Search Mode\", \"Balance\") VALUES (?1, ?2, ?3, 'unused', ?4, ?5, ?6, ?7)");
    for (const User& user : users) {
        insert.bind(1, Value{user.first_name});
        insert.bind(2, Value{user.last_name});
        insert.bind(3, Value{user.username});
        insert.bind(4, Value{user.locked});
        insert.bind(5, Value{user.ask_log_out});
        insert.bind(6, Value{user.search_mode});
        insert.bind(7, Value{user.balance});
        insert.step();
        // The statement is prepared once and must be reset before it can run again. All seven
        // parameters are bound anew for each user, so nothing carries over from the one before.
        insert.reset();
    }
    transaction.commit();
}

inline Value user_value(const std::string& username, const std::string& column) {
    return get_value_table("Users", "Username", Value{username}, column);
}

// Both lookups are checked: a row or column the table does not have throws, and so does a negative
// one, which turns into a huge index.
inline std::string cell(ui::Window& window, int row, int column) {
    return window.table_rows(table).at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(column));
}

// The usernames the table shows, top to bottom.
inline ui::testing::Step expect_usernames(const std::vector<std::string>& usernames) {
    // The expected names are captured by value because the step runs later, when the caller's list
    // may be gone.
    return ui::testing::check("expect the users shown", [usernames](ui::Window& window) {
        std::vector<std::string> seen;
        for (const std::vector<std::string>& row : window.table_rows(table)) {
            // The username is the third column of the table.
            seen.push_back(row.at(2));
        }
        // Order and number both count: alice, bob does not match bob, alice, nor alice alone.
        if (seen != usernames) {
            std::string shown;
            for (const std::string& username : seen) {
                shown += " " + username;
            }
            throw ui::testing::ScriptFailure("the table shows" + shown);
        }
    });
}

inline ui::testing::Step expect_highlighted(std::vector<int> rows) {
    return ui::testing::expect_selected_rows(table, rows);
}

inline ui::testing::Step expect_top_row(int top_row) {
    return ui::testing::check("expect the table scrolled", [top_row](ui::Window& window) {
        if (window.table_top_row(table) != top_row) {
            throw ui::testing::ScriptFailure("the table starts at row " +
                                             std::to_string(window.table_top_row(table)));
        }
    });
}

inline ui::testing::Step expect_value_highlighted(bool highlighted) {
    return ui::testing::check(
        "expect the Value input's text highlighted or not", [highlighted](ui::Window& window) {
            auto* line = qobject_cast<QLineEdit*>(window.widget(value));
            // An empty field counts as not highlighted, although its empty selection equals its
            // empty text. With 10.00 in the field, a selection of 10 is not enough either.
            const bool whole = !line->text().isEmpty() && line->selectedText() == line->text();
            if (whole != highlighted) {
                throw ui::testing::ScriptFailure("the Value input shows \"" + line->text().toStdString() +
                                                 "\" with \"" + line->selectedText().toStdString() +
                                                 "\" highlighted");
            }
        });
}

// Types into the focused line as a keyboard does, letters beyond ASCII (which QTest cannot name) included.
inline void type_keys(QLineEdit* line, const std::string& text) {
    // Going by code points keeps a character that QString stores as two units together as one key
    // press.
    for (const char32_t character : QString::fromStdString(text).toUcs4()) {
        if (character < 0x80) {
            QTest::keyClick(line, static_cast<char>(character));
        } else {
            // The event has no key code. The line edit inserts the text the event carries.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUcs4(&character, 1));
            QApplication::sendEvent(line, &press);
        }
    }
}

// Replaces a field's text as a user does who selects it all and types anew.
inline ui::testing::Step retype(ui::Key key, const std::string& text) {
    return ui::testing::act("retype " + key + " as \"" + text + "\"", [key, text](ui::Window& window) {
        auto* line = qobject_cast<QLineEdit*>(window.widget(key));
        line->setFocus();
        // With everything selected, the first key replaces the old text: retyping 10 as 25 gives
        // 2, then 25.
        line->selectAll();
        if (text.empty()) {
            // Empty text has no key that would replace the selection, so Backspace deletes it.
            QTest::keyClick(line, Qt::Key_Backspace);
        } else {
            type_keys(line, text);
        }
    });
}

}  // namespace users_fixture
