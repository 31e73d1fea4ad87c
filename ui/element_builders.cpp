// The layout builders: each makes an Element that the window builds into widgets.
#include <QFont>
#include <QString>
#include <cmath>

#include "ui/window.h"

namespace ui {

QFont qt_font(const Font& font) {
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
    return text(content, {"Roboto", 19, true});
}
Element subheading(const std::string& content) {
    return text(content, {"Roboto", 12, true});
}

Element plain_text(const std::string& content, Font font, const std::string& key) {
    Element element;
    element.kind = Kind::text;
    element.text = content;
    element.font = font;
    element.key = key;
    return element;
}

Element input(const std::string& key, int width_characters, bool masked, bool events) {
    Element element;
    element.kind = Kind::input;
    element.key = key;
    element.width_characters = width_characters;
    element.masked = masked;
    element.events = events;
    return element;
}

Element display(const std::string& key, int width_characters, const std::string& content,
                const std::string& background) {
    Element element;
    element.kind = Kind::display;
    element.key = key;
    element.width_characters = width_characters;
    element.text = content;
    element.font = {"Roboto", 12, true};
    element.background = background;
    element.events = true;
    return element;
}

Element button(const std::string& label, const std::string& key, Font font) {
    Element element;
    element.kind = Kind::button;
    element.text = label;
    element.key = key;
    element.font = font;
    return element;
}

Element image(const std::string& key, const QByteArray& picture, Size size) {
    Element element;
    element.kind = Kind::image;
    element.key = key;
    element.picture = picture;
    element.size = size;
    return element;
}

Element image(const std::string& key, std::string_view picture_name) {
    return image(key, picture_data(picture_name), {});
}

Element combo(const std::string& key, const std::vector<std::string>& items, const std::string& initial,
              int width_characters) {
    Element element;
    element.kind = Kind::combo;
    element.key = key;
    element.items = items;
    element.text = initial;
    element.width_characters = width_characters;
    return element;
}

Element table(const std::string& key, const std::vector<std::string>& headings,
              const std::vector<int>& column_widths, int visible_rows, double font_points,
              bool multiple_selection) {
    Element element;
    element.kind = Kind::table;
    element.key = key;
    element.items = headings;
    element.column_widths = column_widths;
    element.height_lines = visible_rows;
    element.font = {"Roboto Mono", font_points, false};
    element.multiple_selection = multiple_selection;
    return element;
}

Element multiline(const std::string& key, const std::string& content, int width_characters,
                  int height_lines) {
    Element element;
    element.kind = Kind::multiline;
    element.key = key;
    element.text = content;
    element.width_characters = width_characters;
    element.height_lines = height_lines;
    element.font = {"Roboto Mono", 7, false};
    element.foreground = colour_multiline_text;
    return element;
}

Element info_marker(const std::string& tooltip) {
    Element element;
    element.kind = Kind::info_marker;
    element.text = tooltip;
    element.picture = picture_data("icon_info");
    return element;
}

Element box(Size size, Layout children, const std::string& caption, Frame frame,
            const std::string& background) {
    Element element;
    element.kind = Kind::box;
    element.size = size;
    element.children = std::move(children);
    element.caption = caption;
    element.frame = frame;
    element.background = background;
    element.font = {"Roboto", 8, false};
    return element;
}

Element with_margin(Element element, int pixels) {
    element.margin = pixels;
    return element;
}

Element input(const InputOptions& options) {
    Element element = input(options.key, options.width_characters, options.masked, options.events);
    element.text = options.text;
    return element;
}

Element display(const DisplayOptions& options) {
    return display(options.key, options.width_characters, options.text, options.background);
}

Element button(const ButtonOptions& options) {
    Element element = button(options.label, options.key, options.font);
    element.width_characters = options.width_characters;
    element.fill = options.fill;
    return element;
}

Element combo(const ComboOptions& options) {
    return combo(options.key, options.items, options.initial, options.width_characters);
}

Element table(const TableOptions& options) {
    Element element = table(options.key, options.headings, options.column_widths, options.visible_rows,
                            options.font_points, options.multiple_selection);
    element.row_padding = options.row_padding;
    element.size.height = options.height_pixels;
    return element;
}

Element multiline(const MultilineOptions& options) {
    return multiline(options.key, options.text, options.width_characters, options.height_lines);
}

Element box(const BoxOptions& options) {
    Element element = box(options.size, options.children, options.caption, options.frame, options.background);
    element.padding = options.padding;
    return element;
}

Element text(const TextOptions& options) {
    Element element = plain_text(options.text, options.font, options.key);
    element.size.width = options.width;
    return element;
}

Element image(const ImageOptions& options) {
    return image(options.key, options.picture, options.size);
}

}  // namespace ui
