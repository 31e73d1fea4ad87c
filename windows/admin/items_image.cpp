// The Modify button of the Items window: set, replace or remove the selected item's picture.
#include <QDir>
#include <QFileInfo>
#include <variant>

#include "admin/items.h"
#include "data/operations_admin.h"
#include "ui/play_sound.h"
#include "ui/popups.h"

namespace {

void report_image(const std::string& title, const std::string& text) {
    window_popup_general({.title = title, .icon = "warning", .text = text, .button_true = "Okay"});
}

// The picture stored or removed, as the books still hold the item; false when the item is gone, which is
// reported.
bool store_picture(const Value& id, const std::optional<Blob>& picture) {
    // A Refusal is taken to mean that the item no longer exists. Callers therefore return without
    // a message of their own when this gives false.
    if (std::holds_alternative<Refusal>(set_item_picture(value_whole_number(id), picture))) {
        report_image(item_gone_title, item_gone_text);
        return false;
    }
    return true;
}

// The platform's open dialog, in the Downloads folder when there is one.
std::string choose_picture_file() {
    const QDir home(QDir::homePath());
    const QString downloads = home.filePath(QStringLiteral("Downloads"));
    // isDir() is false for a missing folder as well as for a plain file of that name, and the
    // dialog then starts in the home folder.
    return ui::get_open_file_path("Open",
                                  ui::to_string(QFileInfo(downloads).isDir() ? downloads : home.path()),
                                  "Image Files (*.png *.jpg)");
}

// Opens the file dialog and stores the chosen picture; a cancelled dialog does nothing.
void change_image(ui::Window& window, const Value& id) {
    const std::string path = choose_picture_file();
    if (path.empty()) {
        return;
    }
    // The dialog filters by file name only; whether the file is a usable picture is decided here,
    // from its content.
    const std::optional<QByteArray> picture = read_item_picture(path);
    if (!picture) {
        report_image("Invalid Input", "The image selected is not valid.");
        return;
    }
    try {
        const auto* begin = reinterpret_cast<const std::byte*>(picture->constData());
        // The blob is built from the bytes between the two pointers, so picture must stay alive
        // and unchanged until then. It is needed again below for the preview.
        if (!store_picture(id, Blob(begin, begin + picture->size()))) {
            return;
        }
    } catch (const std::exception&) {
        report_image("Invalid Input", "The image selected is not valid.");
        return;
    }
    // Reached only once the picture is stored, so a failed attempt leaves the old preview in
    // place.
    show_items_picture(window, *picture);
    report_image("Item Property Set", "The selected item's image has been set.");
}

}  // namespace

// Whether the item has a picture decides the question asked: without one it can only be assigned,
// with one it can be changed or deleted. Both ways of setting a picture go through change_image,
// and setting and deleting both end in store_picture.
void modify_item_image(ui::Window& window, ItemsState& state) {
    play_sound("tick");
    if (!state.selection) {
        report_image("Missing Selection", "An item must be selected to modify its image.");
        return;
    }
    // A copy, so the steps after the popups and the file dialog do not depend on the selection
    // staying as it is.
    const Value id = (*state.selection)[item_column_id];
    // Looked up in the books, as the answer must fit what is stored now; anything but a Blob
    // counts as no picture.
    const bool has_picture = std::holds_alternative<Blob>(get_value_table("Items", "ID", id, "Image"));
    if (!has_picture) {
        // Comparing with true lets only Confirm through: false, from Cancel, Escape or the idle
        // log-out, does nothing.
        if (window_popup_general({.title = "Confirm Change Image",
                                  .icon = "choice",
                                  .text = "Assign image to selected item?",
                                  .button_false = "Cancel",
                                  .button_true = "Confirm"}) == true) {
            change_image(window, id);
        }
        return;
    }
    const std::optional<bool> answer =
        window_popup_general({.title = "Confirm Change Image",
                              .icon = "choice",
                              .text = "How do you want to modify the selected item's image?",
                              .button_false = "Cancel",
                              .button_none = "Delete Image",
                              .button_true = "Change Image"});
    // Three answers share one optional: empty is Delete Image, true is Change Image, and false is
    // Cancel, Escape or the idle log-out. The empty case must be tested first, since *answer may
    // not be read without a value.
    if (!answer.has_value()) {
        if (!store_picture(id, std::nullopt)) {
            return;
        }
        // The placeholder takes the removed picture's place, again only after the books have
        // accepted the change.
        show_items_picture(window, ui::picture_data("preview_no_image"));
        report_image("Item Property Set", "The selected item's image has been removed.");
    } else if (*answer) {
        change_image(window, id);
    }
}
