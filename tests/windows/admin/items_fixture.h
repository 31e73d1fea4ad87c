// Shared set-up of the Items window tests: a few items, and the steps that read the Value field, the
// Property combo and the icon of a popup.
#pragma once

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QTest>
#include <filesystem>
#include <string>
#include <vector>

#include "admin/items.h"
#include "testing/test_driver.h"
#include "ui/window.h"
#include "windows/store/store_fixture.h"
#include "windows/windows.h"

namespace items_fixture {

// The Store's helpers that read items and their table; its keys are the Items window's own below.
using store_fixture::add_items;
using store_fixture::cell;
using store_fixture::expect_label;
using store_fixture::expect_picture;
using store_fixture::expect_rows;
using store_fixture::expect_selected;
using store_fixture::Item;
using store_fixture::item_picture;
using store_fixture::item_value;
using store_fixture::retype_search;
using store_fixture::shows_label;
using store_fixture::to_blob;

inline constexpr ui::Key selection = keys::items::selection;
inline constexpr ui::Key search = keys::items::search;
inline constexpr ui::Key property = keys::items::property;
inline constexpr ui::Key value = keys::items::value;
inline constexpr ui::Key modify = keys::items::modify;
inline constexpr ui::Key image = keys::items::image;
inline constexpr ui::Key table = keys::items::table;
inline const std::string items_title = ui::main_title("Items");

// Potato Chips (ID 1, $1.25, profit $0.25, stock 10, no barcode), Diet Cola (2, $1.00, ABC123) and
// Chocolate (4, $2.00, stock 0, CH-4); fillers from ID 10 so that the table scrolls.
inline void init_items_table(int fillers = 0) {
    init_storage();
    std::vector<Item> items{{.id = 1, .name = "Potato Chips", .price = 1.25, .stock = 10, .profit = 0.25},
                            {.id = 2, .name = "Diet Cola", .price = 1.0, .stock = 5, .barcode = "ABC123"},
                            {.id = 4, .name = "Chocolate", .price = 2.0, .stock = 0, .barcode = "CH-4"}};
    for (int filler = 0; filler < fillers; ++filler) {
        items.push_back({.id = 10 + filler, .name = "Filler " + std::to_string(10 + filler)});
    }
    add_items(items);
}

// Replaces a field's text as a user does who selects it all and types anew.
inline ui::testing::Step retype(ui::Key key, const std::string& text) {
    return ui::testing::act("retype " + key + " as \"" + text + "\"", [key, text](ui::Window& window) {
        auto* line = qobject_cast<QLineEdit*>(window.widget(key));
        line->setFocus();
        line->selectAll();
        if (text.empty()) {
            QTest::keyClick(line, Qt::Key_Backspace);
            return;
        }
        // One key event per character, also for those no keyboard key stands for (emoji, Arabic).
        for (const uint character : QString::fromStdString(text).toUcs4()) {
            const QString typed = QString::fromUcs4(reinterpret_cast<const char32_t*>(&character), 1);
            QTest::sendKeyEvent(QTest::Press, line, Qt::Key_unknown, typed, Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, line, Qt::Key_unknown, typed, Qt::NoModifier);
        }
    });
}

// The Value input holds this text, wholly highlighted, with the focus.
inline ui::testing::Step expect_value_highlighted(const std::string& text) {
    return ui::testing::check(
        "expect the Value input to hold \"" + text + "\" highlighted", [text](ui::Window& window) {
            auto* line = qobject_cast<QLineEdit*>(window.widget(value));
            if (line->text().toStdString() != text || line->selectedText() != line->text() ||
                !line->hasFocus()) {
                throw ui::testing::ScriptFailure("the Value input holds \"" + line->text().toStdString() +
                                                 "\" with \"" + line->selectedText().toStdString() +
                                                 "\" highlighted" +
                                                 (line->hasFocus() ? "" : ", without the focus"));
            }
        });
}

// The open popup shows the named icon ("warning", "success", "choice").
inline ui::testing::Step expect_icon(const std::string& icon) {
    return ui::testing::check("expect the icon " + icon, [icon](ui::Window& window) {
        const QImage wanted =
            QImage::fromData(ui::picture_data("icon_" + icon)).convertToFormat(QImage::Format_ARGB32);
        for (const QLabel* label : window.dialog()->findChildren<QLabel*>()) {
            const QPixmap shown = label->pixmap();
            if (!shown.isNull() && shown.toImage().convertToFormat(QImage::Format_ARGB32) == wanted) {
                return;
            }
        }
        throw ui::testing::ScriptFailure("the popup \"" + window.title() + "\" does not show the icon " +
                                         icon);
    });
}

}  // namespace items_fixture
