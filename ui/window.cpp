#include "ui/window.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableView>
#include <QTextDocument>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <stdexcept>

#include "assets/assets.h"
#include "ui/embedded_pictures.h"

namespace ui {

namespace {

std::vector<Window*>& open_windows() {
    static std::vector<Window*> windows;
    return windows;
}

WaitHook current_wait_hook = nullptr;

QColor qt_colour(const std::string& name) {
    if (name == colour_grey28) {
        return QColor(71, 71, 71);
    }
    return QColor(QString::fromStdString(name));
}

int character_width(const QFont& font) {
    return QFontMetrics(font).horizontalAdvance(QLatin1Char('0'));
}

// The table model: plain texts, centred. The cells are converted once, when they are set; showing some
// of them is a list of indices, so narrowing a long list converts no text again. A reset replaces every
// row at once, so even a long list shows without building an item per cell.
class RowsModel : public QAbstractTableModel {
  public:
    explicit RowsModel(QStringList headings, QObject* parent)
        : QAbstractTableModel(parent), headings_(headings) {}

    int rowCount(const QModelIndex& parent = {}) const override {
        if (parent.isValid()) {
            return 0;
        }
        return static_cast<int>(shown_ ? shown_->size() : cells_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(headings_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) {
            return {};
        }
        if (role == Qt::DisplayRole) {
            const auto& row = cells_[cell_row(index.row())];
            const auto column = static_cast<std::size_t>(index.column());
            return column < row.size() ? row[column] : QString();
        }
        if (role == Qt::TextAlignmentRole) {
            return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        }
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < headings_.size()) {
            return headings_[section];
        }
        if (role == Qt::TextAlignmentRole) {
            return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        }
        return {};
    }
    void set_rows(std::vector<std::vector<QString>> rows) {
        beginResetModel();
        cells_ = std::move(rows);
        shown_.reset();
        endResetModel();
    }
    void show_rows(std::optional<std::vector<std::size_t>> indices) {
        beginResetModel();
        shown_ = std::move(indices);
        endResetModel();
    }
    bool shows(const std::optional<std::vector<std::size_t>>& indices) const { return shown_ == indices; }
    std::size_t cell_count() const { return cells_.size(); }
    std::vector<std::string> row_texts(int row) const {
        std::vector<std::string> texts;
        for (const QString& cell : cells_[cell_row(row)]) {
            texts.push_back(cell.toStdString());
        }
        return texts;
    }

  private:
    std::size_t cell_row(int row) const {
        const auto shown = static_cast<std::size_t>(row);
        return shown_ ? (*shown_)[shown] : shown;
    }

    QStringList headings_;
    std::vector<std::vector<QString>> cells_;
    std::optional<std::vector<std::size_t>> shown_;  // indices into cells_; none: every row
};

// A table that reports a click which changes no highlight (the row chosen again). Ctrl- and Shift-clicks
// and a click on a row of a larger highlight may change it only when the button is released, so the
// click is judged then.
class RowsView : public QTableView {
  public:
    std::function<void()> on_unchanged_click;
    bool highlight_changed = false;

  protected:
    void mousePressEvent(QMouseEvent* event) override {
        highlight_changed = false;
        pressed_on_row_ = indexAt(event->position().toPoint()).isValid();
        QTableView::mousePressEvent(event);
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        highlight_changed = false;
        pressed_on_row_ = indexAt(event->position().toPoint()).isValid();
        QTableView::mouseDoubleClickEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        QTableView::mouseReleaseEvent(event);
        if (pressed_on_row_ && !highlight_changed && on_unchanged_click) {
            on_unchanged_click();
        }
        pressed_on_row_ = false;
    }

  private:
    bool pressed_on_row_ = false;
};

}  // namespace

// The dialog behind every window: its close button and Escape never close it by themselves.
class WindowDialog : public QDialog {
  public:
    explicit WindowDialog(Window& owner) : owner_(owner) {}
    bool closing = false;

  protected:
    void closeEvent(QCloseEvent* event) override {
        if (closing) {
            QDialog::closeEvent(event);
            return;
        }
        event->ignore();
        owner_.push_event(close_attempted);
    }
    void reject() override {}  // unbound Escape does nothing
    void keyPressEvent(QKeyEvent* event) override {
        // Unbound Return must not press a default button, and unbound Escape must not close.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
            event->key() == Qt::Key_Escape) {
            event->accept();
            return;
        }
        QDialog::keyPressEvent(event);
    }

  private:
    Window& owner_;
};

namespace {

// Window-wide key bindings: a bound key raises its event even while a field has the focus. Filtering at
// the application level sees the key before the field (and before Tab moves the focus).
class KeyBindingFilter : public QObject {
  public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) {
            return false;
        }
        Window* window = top_window();
        auto* widget = qobject_cast<QWidget*>(watched);
        if (window == nullptr || widget == nullptr || widget->window() != window->dialog()) {
            return false;
        }
        auto* key_event = static_cast<QKeyEvent*>(event);
        const int modifiers =
            static_cast<int>(key_event->modifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier));
        // The keypad's Enter acts as Return: a counter's keyboard or scanner may send either.
        const int key =
            key_event->key() == Qt::Key_Enter ? static_cast<int>(Qt::Key_Return) : key_event->key();
        const auto found = window->bindings().find({key, modifiers});
        if (found == window->bindings().end()) {
            return false;
        }
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();  // the key comes as a KeyPress, which the field must not take
            return true;
        }
        window->push_event(found->second);
        return true;
    }
};

// The offscreen platform cannot raise windows and says so on every call.
void raise_and_activate(QDialog* dialog) {
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        dialog->raise();
    }
    dialog->activateWindow();
}

void install_key_filter() {
    static KeyBindingFilter* filter = nullptr;
    if (filter == nullptr) {
        filter = new KeyBindingFilter;  // lives as long as the application
        QApplication::instance()->installEventFilter(filter);
    }
}

// Shows an info marker's tooltip the moment the pointer rests on it.
class InstantTooltip : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Enter || event->type() == QEvent::ToolTip) {
            auto* widget = static_cast<QWidget*>(watched);
            QToolTip::showText(QCursor::pos(), widget->toolTip(), widget);
            return event->type() == QEvent::ToolTip;
        }
        return false;
    }
};

// A read-only drop-down opens its list when its (centred, read-only) text is clicked. It opens when the
// button comes up: a list opened on the press would take that release as a click outside it and close.
class ComboOpener : public QObject {
  public:
    explicit ComboOpener(QComboBox* combo) : QObject(combo), combo_(combo) {}
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
                return true;
            case QEvent::MouseButtonRelease:
                if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                    combo_->showPopup();
                }
                return true;
            default:
                return false;
        }
    }

  private:
    QComboBox* combo_;
};

}  // namespace

struct Window::Impl {
    WindowDialog* dialog = nullptr;
    std::map<std::string, QWidget*> widgets;
    std::map<std::string, std::string> backgrounds;
    std::map<std::string, QByteArray> pictures;
    std::map<std::string, RowsModel*> models;
    std::map<std::string, RowsView*> tables;
    std::map<std::string, int> row_heights;   // set again once the window is built: joining it resets them
    std::map<std::string, QWidget*> holders;  // the margin around an element, hidden with it
    std::set<const QWidget*> displays;        // display fields, whose text is shown from its start
    std::vector<QLabel*> texts;
};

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

namespace {

// Embedded pictures never change, so each is decoded once per run: the banner alone takes longer to
// decode than a frame lasts. Pictures read from the database are decoded afresh every time.
std::map<const char*, QPixmap>& embedded_pictures() {
    // Never destroyed: pixmaps must not outlive the application object, which ends before static data.
    static auto* pictures = new std::map<const char*, QPixmap>;
    return *pictures;
}

QPixmap decoded_picture(const QByteArray& picture) {
    auto& embedded = embedded_pictures();
    const auto found = embedded.find(picture.constData());
    if (found == embedded.end()) {
        return QPixmap::fromImage(QImage::fromData(picture));
    }
    if (found->second.isNull()) {
        found->second = QPixmap::fromImage(decode_embedded_picture(picture));
    }
    return found->second;
}

}  // namespace

QByteArray picture_data(std::string_view picture_name) {
    const assets::EmbeddedAsset* asset = assets::find_picture(picture_name);
    if (asset == nullptr) {
        throw std::invalid_argument("no embedded picture named " + std::string(picture_name));
    }
    const auto* bytes = reinterpret_cast<const char*>(asset->data);
    embedded_pictures().try_emplace(bytes);
    return QByteArray::fromRawData(bytes, static_cast<qsizetype>(asset->size));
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

namespace {

QString display_style(const std::string& background) {
    return QStringLiteral("QLineEdit { background-color: %1; color: white; selection-color: black; }")
        .arg(qt_colour(background).name());
}

const QString masked_style = QStringLiteral("QLineEdit { lineedit-password-character: 9679; }");

}  // namespace

// Builds the widgets of one element; rows become horizontal layouts inside vertical ones.
struct WindowAccess {
    static QWidget* build(Window& window, const Element& element);
    static void fit_display_width(Window& window);
    static void add_rows(Window& window, QVBoxLayout* layout, const Layout& rows);
};

void WindowAccess::add_rows(Window& window, QVBoxLayout* layout, const Layout& rows) {
    for (const ElementRow& row : rows) {
        auto* line = new QHBoxLayout;
        line->setSpacing(0);
        line->setContentsMargins(0, 0, 0, 0);
        // A row without stretching space starts at the left edge, its elements at their own widths.
        // A filling element takes the room that stretching space would.
        const bool stretches = std::any_of(row.begin(), row.end(), [](const Element& element) {
            return element.kind == Kind::stretch || element.fill;
        });
        for (const Element& element : row) {
            if (element.kind == Kind::gap) {
                line->addSpacerItem(new QSpacerItem(element.size.width, element.size.height,
                                                    QSizePolicy::Fixed, QSizePolicy::Fixed));
            } else if (element.kind == Kind::stretch) {
                line->addStretch(1);
            } else if (element.fill) {
                line->addWidget(build(window, element), 1);
            } else {
                line->addWidget(build(window, element), 0, Qt::AlignVCenter);
            }
        }
        if (!stretches) {
            line->addStretch(1);
        }
        layout->addLayout(line);
    }
}

QWidget* WindowAccess::build(Window& window, const Element& element) {
    Window::Impl& impl = *window.impl_;
    const QFont font = qt_font(element.font);
    QWidget* widget = nullptr;
    switch (element.kind) {
        case Kind::text: {
            auto* label = new QLabel(to_qstring(element.text));
            label->setTextFormat(Qt::PlainText);  // names people typed are shown as typed, never as markup
            label->setFont(font);
            label->setAlignment(Qt::AlignCenter);
            label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
            if (element.size.width > 0) {  // a column of labels, their fields lined up beside them
                label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
                label->setFixedWidth(element.size.width);
            }
            impl.texts.push_back(label);
            widget = label;
            break;
        }
        case Kind::input:
        case Kind::display: {
            auto* line = new QLineEdit(to_qstring(element.text));
            line->setFont(font);
            line->setAlignment(Qt::AlignCenter);
            if (element.width_characters > 0) {
                line->setFixedWidth(element.width_characters * character_width(font) + 12);
            }
            QString style;
            if (element.masked) {
                line->setEchoMode(QLineEdit::Password);
                style = masked_style;
            }
            if (element.kind == Kind::display) {
                style = display_style(element.background);
                impl.backgrounds[element.key] = element.background;
                impl.displays.insert(line);
                line->setCursorPosition(0);
                // A click leaves the focus where it was (the window's main input), so the next keys a
                // scanner or a typist sends are not typed into the display.
                line->setFocusPolicy(Qt::TabFocus);
            }
            line->setStyleSheet(style);
            if (element.events && !element.key.empty()) {
                const std::string key = element.key;
                QObject::connect(line, &QLineEdit::textEdited, line,
                                 [&window, key] { window.push_event(key); });
            }
            widget = line;
            break;
        }
        case Kind::button: {
            auto* push = new QPushButton(to_qstring(element.text));
            push->setFont(font);
            push->setAutoDefault(false);
            push->setDefault(false);
            if (element.fill) {
                push->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            } else if (element.width_characters > 0) {
                push->setFixedWidth(element.width_characters * character_width(font) + 16);
            }
            const std::string key = element.key;
            QObject::connect(push, &QPushButton::clicked, push, [&window, key] { window.push_event(key); });
            widget = push;
            break;
        }
        case Kind::image:
        case Kind::info_marker: {
            auto* label = new QLabel;
            label->setAlignment(Qt::AlignCenter);
            const QPixmap picture = decoded_picture(element.picture);
            label->setPixmap(picture);
            const Size size = element.size.width > 0 ? element.size : Size{picture.width(), picture.height()};
            if (element.kind == Kind::info_marker) {
                label->setContentsMargins(5, 0, 5, 0);
                label->setFixedSize(size.width + 10, size.height);
                label->setToolTip(to_qstring(element.text));
                label->installEventFilter(new InstantTooltip(label));
            } else {
                label->setFixedSize(size.width, size.height);
            }
            if (!element.key.empty()) {
                impl.pictures[element.key] = element.picture;
            }
            widget = label;
            break;
        }
        case Kind::combo: {
            auto* choice = new QComboBox;
            choice->setFont(font);
            choice->setEditable(true);  // editable only so that the text can be centred; the user cannot type
            choice->lineEdit()->setReadOnly(true);
            choice->lineEdit()->setAlignment(Qt::AlignCenter);
            choice->lineEdit()->installEventFilter(new ComboOpener(choice));
            for (const std::string& item : element.items) {
                choice->addItem(to_qstring(item));
                choice->setItemData(choice->count() - 1, QVariant::fromValue(Qt::Alignment(Qt::AlignCenter)),
                                    Qt::TextAlignmentRole);
            }
            const int initial = choice->findText(to_qstring(element.text));
            if (!element.text.empty() && initial < 0) {
                throw std::invalid_argument("the combo " + element.key + " has no item \"" + element.text +
                                            "\"");
            }
            choice->setCurrentIndex(std::max(0, initial));
            if (element.width_characters > 0) {
                choice->setFixedWidth(element.width_characters * character_width(font) + 40);
            }
            const std::string key = element.key;
            QObject::connect(choice, &QComboBox::activated, choice,
                             [&window, key] { window.push_event(key); });
            widget = choice;
            break;
        }
        case Kind::table: {
            auto* view = new RowsView;
            QStringList headings;
            for (const std::string& heading_text : element.items) {
                headings << to_qstring(heading_text);
            }
            auto* model = new RowsModel(headings, view);
            view->setModel(model);
            view->setFont(font);
            view->horizontalHeader()->setFont(font);
            view->verticalHeader()->hide();
            view->setSelectionBehavior(QAbstractItemView::SelectRows);
            view->setSelectionMode(element.multiple_selection ? QAbstractItemView::ExtendedSelection
                                                              : QAbstractItemView::SingleSelection);
            view->setEditTriggers(QAbstractItemView::NoEditTriggers);
            view->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
            view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
            view->setAlternatingRowColors(true);
            view->setWordWrap(false);
            view->setStyleSheet(QStringLiteral("QTableView { alternate-background-color: %1; }")
                                    .arg(QColor(colour_stripe).name()));
            view->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
            view->horizontalHeader()->setHighlightSections(false);
            view->horizontalHeader()->setSectionsClickable(false);
            const int advance = character_width(font);
            int width = 0;
            for (std::size_t column = 0; column < element.column_widths.size(); ++column) {
                const int column_width = element.column_widths[column] * advance;
                view->setColumnWidth(static_cast<int>(column), column_width);
                width += column_width;
            }
            const int header_height = view->horizontalHeader()->sizeHint().height();
            const int frame = 2 * view->frameWidth();
            // A table given its height shares it among its visible rows; otherwise each row is as high as
            // its font's line plus the padding.
            const int row_height = element.size.height > 0 && element.height_lines > 0
                                       ? (element.size.height - header_height - frame) / element.height_lines
                                       : QFontMetrics(font).height() + element.row_padding;
            view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
            view->verticalHeader()->setDefaultSectionSize(row_height);
            impl.row_heights[element.key] = row_height;
            view->setFixedSize(width + view->verticalScrollBar()->sizeHint().width() + frame,
                               header_height + element.height_lines * row_height + frame);
            const std::string key = element.key;
            impl.models[key] = model;
            impl.tables[key] = view;
            QObject::connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, view,
                             [&window, key, view] {
                                 view->highlight_changed = true;
                                 window.push_event(key);
                             });
            view->on_unchanged_click = [&window, key] { window.push_event(key); };
            widget = view;
            break;
        }
        case Kind::multiline: {
            auto* area = new QPlainTextEdit(to_qstring(element.text));
            area->setFont(font);
            area->setReadOnly(true);
            area->setLineWrapMode(QPlainTextEdit::NoWrap);
            area->setStyleSheet(QStringLiteral("QPlainTextEdit { color: %1; }")
                                    .arg(QColor(to_qstring(element.foreground)).name()));
            // Fractional metrics: whole pixels understate both a monospaced line and a laid-out line's
            // height at these sizes, which would cut a full line's last characters and the last line.
            const QFontMetricsF metrics(font);
            const double margins = 2 * area->frameWidth() + 2 * area->document()->documentMargin();
            const double width =
                metrics.horizontalAdvance(QString(element.width_characters, QLatin1Char('0'))) +
                area->cursorWidth();
            // The text area counts its last line as whole only with a pixel to spare below it.
            const double height = element.height_lines * std::ceil(metrics.lineSpacing()) + 1;
            area->setFixedSize(
                static_cast<int>(std::ceil(width + margins)) + area->verticalScrollBar()->sizeHint().width(),
                static_cast<int>(std::ceil(height + margins)));
            widget = area;
            break;
        }
        case Kind::box: {
            auto* frame = new QFrame;
            if (element.frame != Frame::none) {
                frame->setFrameStyle(QFrame::Panel |
                                     (element.frame == Frame::raised ? QFrame::Raised : QFrame::Sunken));
                frame->setLineWidth(1);
            }
            if (!element.background.empty()) {
                QPalette palette = frame->palette();
                palette.setColor(QPalette::Window, qt_colour(element.background));
                frame->setPalette(palette);
                frame->setAutoFillBackground(true);
            }
            if (element.size.width > 0) {
                frame->setFixedSize(element.size.width, element.size.height);
            }
            auto* column = new QVBoxLayout(frame);
            column->setSpacing(0);
            column->setContentsMargins(element.padding, element.padding, element.padding, element.padding);
            if (!element.caption.empty()) {
                auto* caption = new QLabel(to_qstring(element.caption));
                caption->setTextFormat(Qt::PlainText);
                caption->setFont(font);
                caption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
                column->addWidget(caption);
                impl.texts.push_back(caption);
            }
            column->addStretch(1);
            Layout rows;
            for (const ElementRow& row : element.children) {
                const bool fills =
                    std::any_of(row.begin(), row.end(), [](const Element& child) { return child.fill; });
                rows.push_back(fills ? row : centred(row));
            }
            add_rows(window, column, rows);
            column->addStretch(1);
            // A field sized in characters never reaches past the box that holds it.
            if (element.size.width > 0) {
                const int inner = element.size.width - 2 * element.padding - 2 * frame->frameWidth();
                for (QWidget* child : frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                    if (child->minimumWidth() > inner) {
                        child->setFixedWidth(inner);
                    }
                }
            }
            widget = frame;
            break;
        }
        case Kind::gap:
        case Kind::stretch:
            break;
    }
    if (!element.key.empty()) {
        impl.widgets[element.key] = widget;
    }
    if (element.margin > 0) {
        auto* holder = new QWidget;
        auto* line = new QHBoxLayout(holder);
        line->setContentsMargins(element.margin, element.margin, element.margin, element.margin);
        line->addWidget(widget);
        if (!element.key.empty()) {
            impl.holders[element.key] = holder;
        }
        return holder;
    }
    return widget;
}

// A window sized by its content never grows wider than the display: its widest texts wrap until it fits
// with room for the frame, so a long item name cannot push a popup's buttons off the screen.
void WindowAccess::fit_display_width(Window& window) {
    QDialog* dialog = window.impl_->dialog;
    const int limit = get_display_dimensions().width - 16;
    std::vector<QLabel*> texts = window.impl_->texts;
    std::sort(texts.begin(), texts.end(), [](const QLabel* left, const QLabel* right) {
        return left->sizeHint().width() > right->sizeHint().width();
    });
    for (QLabel* text : texts) {
        const int excess = dialog->sizeHint().width() - limit;
        if (excess <= 0) {
            return;
        }
        const int width = text->sizeHint().width() - excess;
        if (width < 200) {
            continue;  // a short text is not squeezed into a column
        }
        text->setWordWrap(true);
        text->setFixedWidth(width);
        text->setFixedHeight(text->heightForWidth(width));
        dialog->layout()->invalidate();
        dialog->adjustSize();
    }
}

Window::Window(const std::string& title, std::optional<Size> size, const Layout& layout)
    : impl_(std::make_unique<Impl>()) {
    install_key_filter();
    impl_->dialog = new WindowDialog(*this);
    QDialog* dialog = impl_->dialog;
    dialog->setWindowTitle(to_qstring(title));
    dialog->setWindowIcon(QIcon(decoded_picture(picture_data("icon_tuckbook"))));
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* column = new QVBoxLayout(dialog);
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    WindowAccess::add_rows(*this, column, layout);
    for (const auto& [key, row_height] : impl_->row_heights) {
        impl_->tables.at(key)->verticalHeader()->setDefaultSectionSize(row_height);
    }
    column->addStretch(1);
    if (size) {
        dialog->setFixedSize(size->width, size->height);
    } else {
        column->setSizeConstraint(QLayout::SetFixedSize);
        dialog->adjustSize();
        WindowAccess::fit_display_width(*this);
    }
    open_windows().push_back(this);
}

Window::~Window() {
    close();
    delete impl_->dialog;
}

QDialog* Window::dialog() const {
    return impl_->dialog;
}

void Window::push_event(const Event& event) {
    if (!closed_) {
        events_.push_back(event);
    }
}

void Window::bind(Qt::Key key, const std::string& event) {
    bindings_[{static_cast<int>(key), 0}] = event;
}

Event Window::read_without_waiting() {
    QCoreApplication::processEvents();
    if (events_.empty()) {
        return no_event;
    }
    Event event = events_.front();
    events_.pop_front();
    return event;
}

Event Window::read() {
    if (!shown_) {
        shown_ = true;
        impl_->dialog->show();
        raise_and_activate(impl_->dialog);
        QCoreApplication::processEvents();
        return no_event;  // the first read never hands out an event: the first pass comes first
    }
    if (!waiting_) {
        return read_without_waiting();
    }
    for (;;) {
        QCoreApplication::processEvents();
        if (!events_.empty()) {
            Event event = events_.front();
            events_.pop_front();
            return event;
        }
        if (current_wait_hook != nullptr) {
            current_wait_hook(*this);
        } else {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
    }
}

void Window::close() {
    if (closed_) {
        return;
    }
    closed_ = true;
    events_.clear();
    impl_->dialog->closing = true;
    impl_->dialog->hide();
    auto& windows = open_windows();
    windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
    // The offscreen and some real platforms do not give the window beneath its activation back.
    if (!windows.empty() && windows.back()->shown_) {
        raise_and_activate(windows.back()->impl_->dialog);
    }
}

std::string Window::title() const {
    return to_string(impl_->dialog->windowTitle());
}

Size Window::size() const {
    const QSize size = impl_->dialog->size();
    return {size.width(), size.height()};
}

void Window::move_to(int x, int y) {
    impl_->dialog->move(x, y);
}

bool Window::has(const std::string& key) const {
    return impl_->widgets.contains(key);
}

QWidget* Window::widget(const std::string& key) const {
    const auto found = impl_->widgets.find(key);
    if (found == impl_->widgets.end()) {
        throw std::out_of_range("no element with the key " + key + " in \"" + title() + "\"");
    }
    return found->second;
}

std::string Window::text_of(const std::string& key) const {
    QWidget* element = widget(key);
    if (auto* line = qobject_cast<QLineEdit*>(element)) {
        return to_string(line->text());
    }
    if (auto* label = qobject_cast<QLabel*>(element)) {
        return to_string(label->text());
    }
    if (auto* choice = qobject_cast<QComboBox*>(element)) {
        return to_string(choice->currentText());
    }
    if (auto* area = qobject_cast<QPlainTextEdit*>(element)) {
        return to_string(area->toPlainText());
    }
    if (auto* push = qobject_cast<QPushButton*>(element)) {
        return to_string(push->text());
    }
    throw std::invalid_argument("the element " + key + " has no text");
}

void Window::set_text(const std::string& key, const std::string& content) {
    QWidget* element = widget(key);
    const QString text = to_qstring(content);
    if (auto* line = qobject_cast<QLineEdit*>(element)) {
        if (line->text() != text) {
            line->setText(text);
            if (impl_->displays.contains(line)) {
                line->setCursorPosition(0);
            }
        }
    } else if (auto* label = qobject_cast<QLabel*>(element)) {
        label->setText(text);
        if (label->wordWrap()) {
            label->setFixedHeight(label->heightForWidth(label->width()));
        }
    } else if (auto* choice = qobject_cast<QComboBox*>(element)) {
        const int index = choice->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (index < 0 && !content.empty()) {
            throw std::invalid_argument("the combo " + key + " has no item \"" + content + "\"");
        }
        choice->setCurrentIndex(index);
    } else if (auto* area = qobject_cast<QPlainTextEdit*>(element)) {
        // A new text is read from its first line, wherever the previous one was scrolled to.
        area->setPlainText(text);
        area->moveCursor(QTextCursor::Start);
        area->verticalScrollBar()->setValue(0);
    } else if (auto* push = qobject_cast<QPushButton*>(element)) {
        push->setText(text);
    } else {
        throw std::invalid_argument("the element " + key + " has no text");
    }
}

void Window::set_background(const std::string& key, const std::string& colour) {
    QWidget* element = widget(key);
    if (impl_->backgrounds[key] == colour) {
        return;
    }
    impl_->backgrounds[key] = colour;
    if (qobject_cast<QLineEdit*>(element) != nullptr) {
        element->setStyleSheet(display_style(colour));
    } else {
        QPalette palette = element->palette();
        palette.setColor(QPalette::Window, qt_colour(colour));
        element->setPalette(palette);
        element->setAutoFillBackground(true);
    }
}

std::string Window::background_of(const std::string& key) const {
    widget(key);
    const auto found = impl_->backgrounds.find(key);
    return found == impl_->backgrounds.end() ? std::string() : found->second;
}

void Window::focus(const std::string& key) {
    QWidget* element = widget(key);
    element->setFocus(Qt::OtherFocusReason);
    if (auto* line = qobject_cast<QLineEdit*>(element)) {
        line->deselect();
    }
}

void Window::highlight_text(const std::string& key) {
    QWidget* element = widget(key);
    element->setFocus(Qt::OtherFocusReason);
    if (auto* choice = qobject_cast<QComboBox*>(element)) {
        choice->lineEdit()->selectAll();
    } else if (auto* line = qobject_cast<QLineEdit*>(element)) {
        line->selectAll();
    } else if (auto* area = qobject_cast<QPlainTextEdit*>(element)) {
        area->selectAll();
    } else {
        throw std::invalid_argument("the element " + key + " has no text to highlight");
    }
}

void Window::set_items(const std::string& key, const std::vector<std::string>& items) {
    auto* choice = qobject_cast<QComboBox*>(widget(key));
    if (choice == nullptr) {
        throw std::invalid_argument("the element " + key + " is not a combo");
    }
    const QString current = choice->currentText();
    const QSignalBlocker quiet(choice);
    choice->clear();
    for (const std::string& item : items) {
        choice->addItem(to_qstring(item));
        choice->setItemData(choice->count() - 1, QVariant::fromValue(Qt::Alignment(Qt::AlignCenter)),
                            Qt::TextAlignmentRole);
    }
    const int kept = choice->findText(current, Qt::MatchExactly | Qt::MatchCaseSensitive);
    choice->setCurrentIndex(kept >= 0 ? kept : (items.empty() ? -1 : 0));
}

std::vector<std::string> Window::items_of(const std::string& key) const {
    auto* choice = qobject_cast<QComboBox*>(widget(key));
    if (choice == nullptr) {
        throw std::invalid_argument("the element " + key + " is not a combo");
    }
    std::vector<std::string> items;
    for (int index = 0; index < choice->count(); ++index) {
        items.push_back(to_string(choice->itemText(index)));
    }
    return items;
}

void Window::set_visible(const std::string& key, bool visible) {
    QWidget* element = widget(key);
    const auto holder = impl_->holders.find(key);
    (holder != impl_->holders.end() ? holder->second : element)->setVisible(visible);
}

bool Window::is_visible(const std::string& key) const {
    QWidget* element = widget(key);
    const auto holder = impl_->holders.find(key);
    return (holder != impl_->holders.end() ? holder->second : element)->isVisibleTo(impl_->dialog);
}

std::string Window::focused_key() const {
    const QWidget* focused = impl_->dialog->focusWidget();
    for (const auto& [key, element] : impl_->widgets) {
        if (focused != nullptr && (focused == element || element->isAncestorOf(focused))) {
            return key;
        }
    }
    return {};
}

void Window::set_picture(const std::string& key, const QByteArray& picture) {
    auto* label = qobject_cast<QLabel*>(widget(key));
    if (label == nullptr) {
        throw std::invalid_argument("the element " + key + " is not an image");
    }
    impl_->pictures[key] = picture;
    label->setPixmap(decoded_picture(picture));
}

QByteArray Window::picture_of(const std::string& key) const {
    widget(key);
    const auto found = impl_->pictures.find(key);
    return found == impl_->pictures.end() ? QByteArray() : found->second;
}

void Window::clear_highlight(const std::string& key) {
    if (auto* choice = qobject_cast<QComboBox*>(widget(key))) {
        choice->lineEdit()->deselect();
    } else if (auto* line = qobject_cast<QLineEdit*>(widget(key))) {
        line->deselect();
    }
}

std::vector<std::string> Window::all_texts() const {
    std::vector<std::string> result;
    for (const QLabel* label : impl_->texts) {
        result.push_back(to_string(label->text()));
    }
    return result;
}

namespace {

QTableView* table_view(const Window& window, const std::string& key) {
    auto* view = qobject_cast<QTableView*>(window.widget(key));
    if (view == nullptr) {
        throw std::invalid_argument("the element " + key + " is not a table");
    }
    return view;
}

}  // namespace

namespace {

// A model reset drops the highlight without a signal; the table still reports the change.
void reset_table(Window& window, const std::string& key, QTableView* view,
                 const std::function<void()>& reset) {
    const bool had_selection = view->selectionModel()->hasSelection();
    reset();
    if (had_selection) {
        window.push_event(key);
    }
}

}  // namespace

void Window::set_table_rows(const std::string& key, const std::vector<std::vector<std::string>>& rows) {
    QTableView* view = table_view(*this, key);
    std::vector<std::vector<QString>> texts;
    texts.reserve(rows.size());
    for (const auto& row : rows) {
        std::vector<QString>& line = texts.emplace_back();
        line.reserve(row.size());
        for (const std::string& cell : row) {
            line.push_back(to_qstring(cell));
        }
    }
    RowsModel* model = impl_->models.at(key);
    reset_table(*this, key, view, [&] { model->set_rows(std::move(texts)); });
}

void Window::show_table_rows(const std::string& key, const std::vector<std::size_t>& indices) {
    QTableView* view = table_view(*this, key);
    RowsModel* model = impl_->models.at(key);
    for (std::size_t position = 0; position < indices.size(); ++position) {
        if (indices[position] >= model->cell_count() ||
            (position > 0 && indices[position] <= indices[position - 1])) {
            throw std::invalid_argument("the rows to show in " + key +
                                        " must be ascending indices of its rows");
        }
    }
    if (model->shows(indices)) {
        return;
    }
    reset_table(*this, key, view, [&] { model->show_rows(indices); });
}

void Window::show_all_table_rows(const std::string& key) {
    QTableView* view = table_view(*this, key);
    RowsModel* model = impl_->models.at(key);
    if (model->shows(std::nullopt)) {
        return;
    }
    reset_table(*this, key, view, [&] { model->show_rows(std::nullopt); });
}

std::vector<std::vector<std::string>> Window::table_rows(const std::string& key) const {
    table_view(*this, key);
    const RowsModel* model = impl_->models.at(key);
    std::vector<std::vector<std::string>> rows;
    for (int row = 0; row < model->rowCount(); ++row) {
        rows.push_back(model->row_texts(row));
    }
    return rows;
}

std::vector<int> Window::selected_rows(const std::string& key) const {
    QTableView* view = table_view(*this, key);
    std::vector<int> rows;
    for (const QModelIndex& index : view->selectionModel()->selectedRows()) {
        rows.push_back(index.row());
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

void Window::select_rows(const std::string& key, const std::vector<int>& rows) {
    QTableView* view = table_view(*this, key);
    QItemSelection selection;
    QAbstractItemModel* model = view->model();
    for (const int row : rows) {
        if (row >= 0 && row < model->rowCount()) {
            selection.select(model->index(row, 0), model->index(row, model->columnCount() - 1));
        }
    }
    view->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    if (!rows.empty()) {
        view->selectionModel()->setCurrentIndex(model->index(rows.front(), 0), QItemSelectionModel::NoUpdate);
    }
}

void Window::clear_selection(const std::string& key) {
    table_view(*this, key)->selectionModel()->clearSelection();
}

void Window::scroll_table_to_fraction(const std::string& key, double fraction) {
    QTableView* view = table_view(*this, key);
    const int rows = view->model()->rowCount();
    QScrollBar* bar = view->verticalScrollBar();
    bar->setValue(std::clamp(static_cast<int>(std::lround(fraction * rows)), bar->minimum(), bar->maximum()));
}

int Window::table_top_row(const std::string& key) const {
    return table_view(*this, key)->verticalScrollBar()->value();
}

int Window::table_row_count(const std::string& key) const {
    return table_view(*this, key)->model()->rowCount();
}

Window* top_window() {
    const auto& windows = open_windows();
    return windows.empty() ? nullptr : windows.back();
}

void set_wait_hook(WaitHook hook) {
    current_wait_hook = hook;
}
WaitHook wait_hook() {
    return current_wait_hook;
}

}  // namespace ui
