// The layout builders: each makes an Element that the window builds into widgets.
#include <QFont>
#include <QString>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "ui/window.h"

namespace ui {

namespace {

std::map<std::string, std::function<void()>>& fonts_loaded_when_first_used() {
    static std::map<std::string, std::function<void()>> loaders;
    return loaders;
}

}  // namespace

void load_font_when_first_used(const std::string& family, std::function<void()> load) {
    fonts_loaded_when_first_used()[family] = std::move(load);
}

QFont qt_font(const Font& font) {
    auto& loaders = fonts_loaded_when_first_used();
    if (const auto loader = loaders.find(font.family); loader != loaders.end()) {
        const std::function<void()> load = std::move(loader->second);
        loaders.erase(loader);
        load();
    }
    QFont result(QString::fromStdString(font.family));
    result.setPixelSize(static_cast<int>(std::lround(font.points * pixels_per_point)));
    result.setBold(font.bold);
    return result;
}

QString to_qstring(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
std::string to_string(const QString& text) {
    return text.toStdString();
}

std::string main_title(const std::string& window_name) {
    return "Tuckbook " + get_version() + " - " + window_name;
}

ElementRow vertical_gap(int pixels) {
    return {gap(0, pixels)};
}

ElementRow centred(ElementRow elements) {
    elements.insert(elements.begin(), stretch());
    elements.push_back(stretch());
    return elements;
}

Element gap(int width, int height) {
    Element element;
    element.kind = Kind::gap;
    element.size = {width, height};
    return element;
}

Element stretch() {
    Element element;
    element.kind = Kind::stretch;
    return element;
}

Element heading(const std::string& content) {
    return text({.text = content, .font = {"Roboto", 19, true}});
}
Element subheading(const std::string& content) {
    return text({.text = content, .font = {"Roboto", 12, true}});
}

Element info_marker(const std::string& tooltip, const Font& label_font) {
    Element element;
    element.kind = Kind::info_marker;
    element.text = tooltip;
    element.font = label_font;
    element.picture = picture_data("icon_info");
    return element;
}

Element with_margin(Element element, int pixels) {
    element.margin = pixels;
    return element;
}

Element input(const InputOptions& options) {
    Element element;
    element.kind = Kind::input;
    element.key = options.key;
    element.width_characters = options.width_characters;
    element.masked = options.masked;
    element.events = options.events;
    element.text = options.text;
    return element;
}

Element display(const DisplayOptions& options) {
    Element element;
    element.kind = Kind::display;
    element.key = options.key;
    element.width_characters = options.width_characters;
    element.text = options.text;
    element.font = {"Roboto", 12, true};
    element.background = options.background;
    element.click_focus = options.click_focus;
    element.events = true;
    return element;
}

Element button(const ButtonOptions& options) {
    Element element;
    element.kind = Kind::button;
    element.text = options.label;
    element.key = options.key;
    element.font = options.font;
    element.width_characters = options.width_characters;
    element.fill = options.fill;
    return element;
}

Element combo(const ComboOptions& options) {
    Element element;
    element.kind = Kind::combo;
    element.key = options.key;
    element.items = options.items;
    element.text = options.initial;
    element.width_characters = options.width_characters;
    return element;
}

Element table(const TableOptions& options) {
    Element element;
    element.kind = Kind::table;
    element.key = options.key;
    element.items = options.headings;
    element.column_widths = options.column_widths;
    element.height_lines = options.visible_rows;
    element.font = {"Roboto Mono", options.font_points, false};
    element.multiple_selection = options.multiple_selection;
    element.row_padding = options.row_padding;
    element.size.height = options.height_pixels;
    return element;
}

Element multiline(const MultilineOptions& options) {
    Element element;
    element.kind = Kind::multiline;
    element.key = options.key;
    element.text = options.text;
    element.width_characters = options.width_characters;
    element.height_lines = options.height_lines;
    element.font = {"Roboto Mono", 7, false};
    element.foreground = colour_multiline_text;
    return element;
}

Element box(const BoxOptions& options) {
    Element element;
    element.kind = Kind::box;
    element.size = options.size;
    element.children = options.children;
    element.caption = options.caption;
    element.frame = options.frame;
    element.background = options.background;
    element.padding = options.padding;
    element.font = {"Roboto", 8, false};
    return element;
}

Element text(const TextOptions& options) {
    Element element;
    element.kind = Kind::text;
    element.text = options.text;
    element.font = options.font;
    element.key = options.key;
    element.size.width = options.width;
    return element;
}

Element image(const ImageOptions& options) {
    Element element;
    element.kind = Kind::image;
    element.key = options.key;
    element.picture = options.picture;
    element.size = options.size;
    return element;
}

}  // namespace ui
