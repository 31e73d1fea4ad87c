// Draws the program's twelve pictures and writes them as PNG files, each at its exact size, RGBA or RGB.
// Texts are drawn with the vendored Roboto fonts only, so that no system font changes a picture. With
// --desktop-icons it draws the program icon for the desktop's icon theme instead: tuckbook_SIZE.png at
// each of the theme's sizes and the scalable tuckbook.svg, all by the same drawing as the window icon.
//
//   make_pictures OUTPUT_FOLDER FONTS_FOLDER
//   make_pictures --desktop-icons OUTPUT_FOLDER FONTS_FOLDER
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QSvgGenerator>
#include <QTransform>
#include <array>
#include <cstdint>
#include <functional>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const QColor frame_blue("#283B5B");    // the popup icons' frame and symbol, the program's dark blue
const QColor outline_dark("#141D2C");  // outlines that keep light marks readable on a light window
const QColor light_grey("#CDCDCD");    // the "no picture" previews

struct Fonts {
    QString roboto;
    QString roboto_mono;
};

QString load_font(const QString& path, const QString& expected_family) {
    const int identifier = QFontDatabase::addApplicationFont(path);
    const QStringList families = QFontDatabase::applicationFontFamilies(identifier);
    if (identifier < 0 || !families.contains(expected_family)) {
        throw std::runtime_error("cannot load the font " + path.toStdString());
    }
    return expected_family;
}

QFont font_of(const QString& family, int pixel_size, bool bold) {
    QFont font(family);
    font.setPixelSize(pixel_size);
    font.setBold(bold);
    font.setStyleStrategy(QFont::NoFontMerging);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// A text as an outline, moved so that its own bounding box is centred on a point.
QPainterPath centred_text(const QString& text, const QFont& font, QPointF centre) {
    QPainterPath path;
    path.addText(0, 0, font, text);
    const QRectF bounds = path.boundingRect();
    return path.translated(centre - bounds.center());
}

QImage transparent_canvas(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

void set_up(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
}

// The "T" of the program icon, in the icon's 256 x 256 frame of reference.
QPainterPath program_icon_letter(const Fonts& fonts) {
    return centred_text("T", font_of(fonts.roboto, 230, true), QPointF(134, 136));
}

// The program icon in a 256 x 256 frame of reference: a silver "T" outlined in dark blue on a slate-blue
// plate with a dark border and its top-left corner cut off.
void draw_program_icon(QPainter& painter, const Fonts& fonts) {
    const QPolygonF plate{
        {QPointF(74, 8), QPointF(248, 8), QPointF(248, 248), QPointF(8, 248), QPointF(8, 74)}};
    QLinearGradient slate(0, 8, 0, 248);
    slate.setColorAt(0.0, QColor("#6A82A6"));
    slate.setColorAt(1.0, QColor("#43597A"));
    painter.setPen(QPen(outline_dark, 12, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(slate);
    painter.drawPolygon(plate);

    // A thin light line inside the border gives the plate a bevelled edge.
    const QPolygonF bevel{
        {QPointF(78, 18), QPointF(238, 18), QPointF(238, 238), QPointF(18, 238), QPointF(18, 78)}};
    painter.setPen(QPen(QColor(255, 255, 255, 60), 3, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolygon(bevel);

    const QPainterPath letter = program_icon_letter(fonts);
    painter.setPen(QPen(outline_dark, 14, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(letter);
    QLinearGradient silver(0, 50, 0, 222);
    silver.setColorAt(0.0, QColor("#F7F8FA"));
    silver.setColorAt(0.45, QColor("#C3C9D1"));
    silver.setColorAt(0.55, QColor("#AEB5BF"));
    silver.setColorAt(1.0, QColor("#E4E8EC"));
    painter.setPen(Qt::NoPen);
    painter.setBrush(silver);
    painter.drawPath(letter);
}

QImage draw_icon_tuckbook(const Fonts& fonts, int size = 256) {
    QImage image = transparent_canvas(size, size);
    QPainter painter(&image);
    set_up(painter);
    painter.scale(size / 256.0, size / 256.0);
    draw_program_icon(painter, fonts);
    return image;
}

// The program icon as a vector drawing of the same 256 x 256 frame of reference.
void save_icon_svg(const Fonts& fonts, const QString& path) {
    QSvgGenerator generator;
    generator.setFileName(path);
    generator.setSize(QSize(256, 256));
    generator.setViewBox(QRect(0, 0, 256, 256));
    generator.setTitle("Tuckbook");
    QPainter painter;
    if (!painter.begin(&generator)) {
        throw std::runtime_error("cannot write " + path.toStdString());
    }
    set_up(painter);
    draw_program_icon(painter, fonts);
    if (!painter.end()) {
        throw std::runtime_error("cannot write " + path.toStdString());
    }
}

// The program icon stands for the "T"; the rest of the name follows in white, widely spaced capitals. The
// letters carry a dark outline so that they read on a light window as well as on a dark one.
QImage draw_banner_tuckbook(const Fonts& fonts) {
    constexpr int width = 1855, height = 399;
    QImage image = transparent_canvas(width, height);
    QPainter painter(&image);
    set_up(painter);

    constexpr double icon_size = 359.0;
    const double icon_top = (height - icon_size) / 2.0;
    painter.save();
    painter.translate(20, icon_top);
    painter.scale(icon_size / 256.0, icon_size / 256.0);
    draw_program_icon(painter, fonts);
    painter.restore();

    const QString rest = "UCKBOOK";
    const QFont font = font_of(fonts.roboto, 232, true);
    std::vector<QPainterPath> letters;
    double letters_width = 0.0;
    for (const QChar character : rest) {
        QPainterPath path;
        path.addText(0, 0, font, QString(character));
        letters.push_back(path);
        letters_width += path.boundingRect().width();
    }
    // The letters share one baseline, level with the foot of the icon's "T", and fill the width evenly.
    const double left = 20 + icon_size + 70, right = width - 30;
    const double gap = (right - left - letters_width) / static_cast<double>(letters.size() - 1);
    const double baseline = icon_top + program_icon_letter(fonts).boundingRect().bottom() * icon_size / 256.0;
    double x = left;
    QPainterPath text;
    for (const QPainterPath& letter : letters) {
        const QRectF bounds = letter.boundingRect();
        text.addPath(letter.translated(x - bounds.left(), baseline));
        x += bounds.width() + gap;
    }
    painter.setPen(QPen(outline_dark, 12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(text);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawPath(text);
    return image;
}

// The five popup icons: a thick square frame with a symbol inside, both in the program's dark blue.
QImage draw_framed_icon(const std::function<void(QPainter&)>& symbol) {
    QImage image = transparent_canvas(150, 150);
    QPainter painter(&image);
    set_up(painter);
    painter.setPen(QPen(frame_blue, 12, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(8, 8, 134, 134));
    painter.setPen(QPen(frame_blue, 14, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    symbol(painter);
    return image;
}

QImage draw_icon_warning() {
    return draw_framed_icon([](QPainter& painter) {
        painter.drawLine(QPointF(50, 50), QPointF(100, 100));
        painter.drawLine(QPointF(100, 50), QPointF(50, 100));
    });
}

QImage draw_icon_success() {
    return draw_framed_icon([](QPainter& painter) {
        painter.drawPolyline(QPolygonF{{QPointF(42, 78), QPointF(66, 102), QPointF(109, 52)}});
    });
}

QImage draw_icon_choice() {
    return draw_framed_icon([](QPainter& painter) {
        painter.setPen(QPen(frame_blue, 10, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.drawLine(QPointF(75, 36), QPointF(75, 112));
        painter.drawLine(QPointF(58, 114), QPointF(92, 114));
        painter.setPen(Qt::NoPen);
        painter.setBrush(frame_blue);
        // The upper arm points right, the lower one left.
        painter.drawPolygon(QPolygonF{
            {QPointF(48, 38), QPointF(98, 38), QPointF(112, 51), QPointF(98, 64), QPointF(48, 64)}});
        painter.drawPolygon(QPolygonF{
            {QPointF(102, 70), QPointF(52, 70), QPointF(38, 83), QPointF(52, 96), QPointF(102, 96)}});
    });
}

QImage draw_icon_exit() {
    return draw_framed_icon([](QPainter& painter) {
        painter.drawLine(QPointF(50, 75), QPointF(108, 75));
        painter.drawPolyline(QPolygonF{{QPointF(70, 49), QPointF(44, 75), QPointF(70, 101)}});
    });
}

QImage draw_icon_input() {
    return draw_framed_icon([](QPainter& painter) {
        // A pencil drawn lying flat, then turned to point down and to the left.
        painter.translate(75, 75);
        painter.rotate(-45);
        painter.setPen(QPen(frame_blue, 8, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.setBrush(Qt::NoBrush);
        const QPolygonF outline{
            {QPointF(40, -12), QPointF(-22, -12), QPointF(-46, 0), QPointF(-22, 12), QPointF(40, 12)}};
        painter.drawPolygon(outline);
        painter.drawLine(QPointF(26, -12), QPointF(26, 12));    // the band before the eraser
        painter.drawLine(QPointF(-22, -12), QPointF(-22, 12));  // where the wood is sharpened
        painter.setPen(Qt::NoPen);
        painter.setBrush(frame_blue);
        painter.drawPolygon(QPolygonF{{QPointF(-36, -5), QPointF(-48, 0), QPointF(-36, 5)}});
    });
}

// A white "i" for the info markers, with a thin dark rim so it also shows on a light window.
QImage draw_icon_info() {
    QImage image = transparent_canvas(44, 65);
    QPainter painter(&image);
    set_up(painter);
    QPainterPath mark;
    mark.addEllipse(QPointF(22, 11), 8, 8);
    mark.addRoundedRect(QRectF(15, 24, 14, 37), 4, 4);
    painter.setPen(QPen(outline_dark, 2.5));
    painter.setBrush(Qt::white);
    painter.drawPath(mark);
    return image;
}

// The maker's logo: a wren folded from paper, perched on a twig, above the maker's name.
QImage draw_logo_wrenfold(const Fonts& fonts) {
    constexpr int width = 408, height = 574;
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(frame_blue);
    QPainter painter(&image);
    set_up(painter);

    painter.setPen(QPen(QColor("#D9B88F"), 3));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(16.5, 16.5, width - 33, height - 33));

    // The twig.
    painter.setPen(QPen(QColor("#7A5134"), 9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawLine(QPointF(62, 384), QPointF(350, 362));
    painter.drawLine(QPointF(290, 367), QPointF(326, 334));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor("#6E9B5A"));
    painter.drawPolygon(QPolygonF{{QPointF(326, 334), QPointF(352, 312), QPointF(340, 342)}});

    // Legs.
    painter.setPen(QPen(QColor("#5B3B26"), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawLine(QPointF(188, 330), QPointF(180, 378));
    painter.drawLine(QPointF(214, 332), QPointF(212, 376));

    // The folded bird: each facet one plane of the paper, lit from the upper left.
    struct Facet {
        QPolygonF corners;
        QColor colour;
    };
    const std::vector<Facet> facets{
        {{{QPointF(300, 250), QPointF(318, 84), QPointF(350, 96), QPointF(316, 262)}},
         QColor("#8E5A33")},                                                              // tail
        {{{QPointF(268, 236), QPointF(318, 84), QPointF(300, 250)}}, QColor("#B07443")},  // tail, near side
        {{{QPointF(124, 176), QPointF(214, 196), QPointF(268, 236), QPointF(300, 250), QPointF(158, 242)}},
         QColor("#C98E56")},  // back
        {{{QPointF(158, 242), QPointF(300, 250), QPointF(316, 262), QPointF(236, 338), QPointF(150, 312)}},
         QColor("#A76B3D")},                                                               // wing
        {{{QPointF(176, 258), QPointF(280, 258), QPointF(214, 300)}}, QColor("#8E5A33")},  // wing fold
        {{{QPointF(104, 236), QPointF(158, 242), QPointF(150, 312), QPointF(236, 338), QPointF(150, 336)}},
         QColor("#F1DDBE")},  // breast
        {{{QPointF(84, 196), QPointF(124, 150), QPointF(124, 176), QPointF(158, 242), QPointF(104, 236)}},
         QColor("#E3B27D")},  // face
        {{{QPointF(124, 150), QPointF(176, 168), QPointF(214, 196), QPointF(124, 176)}},
         QColor("#B07443")},                                                            // crown
        {{{QPointF(84, 196), QPointF(44, 212), QPointF(94, 214)}}, QColor("#3B2A1E")},  // beak
    };
    for (const Facet& facet : facets) {
        painter.setPen(QPen(facet.colour.darker(115), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(facet.colour);
        painter.drawPolygon(facet.corners);
    }
    // The pale stripe over the eye that every wren wears, and the eye.
    painter.setPen(QPen(QColor("#F1DDBE"), 5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(104, 178), QPointF(150, 182));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor("#1E1510"));
    painter.drawEllipse(QPointF(118, 194), 7, 7);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(120, 192), 2.2, 2.2);

    // The name.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor("#F1DDBE"));
    QFont name_font = font_of(fonts.roboto, 56, true);
    name_font.setLetterSpacing(QFont::AbsoluteSpacing, 6);
    painter.drawPath(centred_text("WRENFOLD", name_font, QPointF(width / 2.0, 460)));
    painter.setPen(QPen(QColor("#D9B88F"), 3));
    painter.drawLine(QPointF(84, 508), QPointF(324, 508));
    return image;
}

// On white, a large light-grey mark between two lines of light-grey monospaced capitals.
QImage draw_preview(const Fonts& fonts, const QString& mark, const QString& top, const QString& bottom) {
    constexpr int size = 406;
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    set_up(painter);
    painter.setPen(Qt::NoPen);
    painter.setBrush(light_grey);
    const QFont caption = font_of(fonts.roboto_mono, 32, false);
    painter.drawPath(centred_text(top, caption, QPointF(size / 2.0, 44)));
    painter.drawPath(centred_text(bottom, caption, QPointF(size / 2.0, size - 44)));
    painter.drawPath(centred_text(mark, font_of(fonts.roboto, 250, true), QPointF(size / 2.0, size / 2.0)));
    return image;
}

// A QR code of version 2 (25 x 25 modules) with error correction level M, in byte mode: 28 data codewords
// and 16 error correction codewords in one block.
class QrCode {
  public:
    static constexpr int size = 25;

    explicit QrCode(const std::string& text) {
        const std::vector<std::uint8_t> data = data_codewords(text);
        std::vector<std::uint8_t> codewords = data;
        const std::vector<std::uint8_t> correction = error_correction(data);
        codewords.insert(codewords.end(), correction.begin(), correction.end());

        draw_function_patterns();
        place(codewords);
        int best_mask = 0;
        long best_penalty = -1;
        for (int mask = 0; mask < 8; ++mask) {
            QrCode trial = *this;
            trial.apply_mask(mask);
            trial.draw_format(mask);
            const long penalty = trial.penalty();
            if (best_penalty < 0 || penalty < best_penalty) {
                best_penalty = penalty;
                best_mask = mask;
            }
        }
        apply_mask(best_mask);
        draw_format(best_mask);
    }

    bool dark(int x, int y) const { return modules_[y][x]; }

  private:
    std::array<std::array<bool, size>, size> modules_{};
    std::array<std::array<bool, size>, size> reserved_{};

    static std::vector<std::uint8_t> data_codewords(const std::string& text) {
        constexpr std::size_t capacity = 28;
        if (text.size() > capacity - 2) {
            throw std::runtime_error("the QR text is too long for version 2-M");
        }
        std::vector<bool> bits;
        const auto append = [&bits](std::uint32_t value, int count) {
            for (int bit = count - 1; bit >= 0; --bit) {
                bits.push_back(((value >> bit) & 1U) != 0);
            }
        };
        append(0b0100, 4);  // byte mode
        append(static_cast<std::uint32_t>(text.size()), 8);
        for (const char character : text) {
            append(static_cast<std::uint8_t>(character), 8);
        }
        append(0, static_cast<int>(std::min<std::size_t>(4, capacity * 8 - bits.size())));  // terminator
        while (bits.size() % 8 != 0) {
            bits.push_back(false);
        }
        std::vector<std::uint8_t> codewords;
        for (std::size_t index = 0; index < bits.size(); index += 8) {
            std::uint8_t value = 0;
            for (std::size_t bit = 0; bit < 8; ++bit) {
                value = static_cast<std::uint8_t>((value << 1) | (bits[index + bit] ? 1 : 0));
            }
            codewords.push_back(value);
        }
        for (std::uint8_t pad = 0xEC; codewords.size() < capacity; pad ^= 0xEC ^ 0x11) {
            codewords.push_back(pad);
        }
        return codewords;
    }

    // Reed-Solomon over GF(256) with the field polynomial x^8 + x^4 + x^3 + x^2 + 1.
    static std::uint8_t multiply(std::uint8_t left, std::uint8_t right) {
        unsigned result = 0;
        for (int bit = 7; bit >= 0; --bit) {
            result = (result << 1) ^ ((result >> 7) * 0x11D);
            result ^= ((right >> bit) & 1U) * left;
        }
        return static_cast<std::uint8_t>(result);
    }

    static std::vector<std::uint8_t> error_correction(const std::vector<std::uint8_t>& data) {
        constexpr int degree = 16;
        // The generator (x - a^0)(x - a^1)...(x - a^15), highest coefficient (always 1) left out.
        std::vector<std::uint8_t> generator(degree, 0);
        generator[degree - 1] = 1;
        std::uint8_t root = 1;
        for (int factor = 0; factor < degree; ++factor) {
            for (int index = 0; index < degree; ++index) {
                generator[index] = multiply(generator[index], root);
                if (index + 1 < degree) {
                    generator[index] ^= generator[index + 1];
                }
            }
            root = multiply(root, 0x02);
        }
        std::vector<std::uint8_t> remainder(degree, 0);
        for (const std::uint8_t value : data) {
            const std::uint8_t factor = value ^ remainder.front();
            remainder.erase(remainder.begin());
            remainder.push_back(0);
            for (int index = 0; index < degree; ++index) {
                remainder[index] ^= multiply(generator[index], factor);
            }
        }
        return remainder;
    }

    void set_function(int x, int y, bool is_dark) {
        modules_[y][x] = is_dark;
        reserved_[y][x] = true;
    }

    void draw_finder(int centre_x, int centre_y) {
        for (int dy = -4; dy <= 4; ++dy) {
            for (int dx = -4; dx <= 4; ++dx) {
                const int x = centre_x + dx, y = centre_y + dy;
                if (x < 0 || y < 0 || x >= size || y >= size) {
                    continue;
                }
                const int distance = std::max(std::abs(dx), std::abs(dy));
                set_function(x, y, distance != 2 && distance != 4);
            }
        }
    }

    void draw_function_patterns() {
        for (int index = 0; index < size; ++index) {
            set_function(6, index, index % 2 == 0);
            set_function(index, 6, index % 2 == 0);
        }
        draw_finder(3, 3);
        draw_finder(size - 4, 3);
        draw_finder(3, size - 4);
        for (int dy = -2; dy <= 2; ++dy) {
            for (int dx = -2; dx <= 2; ++dx) {
                set_function(18 + dx, 18 + dy, std::max(std::abs(dx), std::abs(dy)) != 1);
            }
        }
        draw_format(0);  // reserves the format areas; the real bits come after masking
    }

    void draw_format(int mask) {
        const int data = (0b00 << 3) | mask;  // level M
        int remainder = data;
        for (int step = 0; step < 10; ++step) {
            remainder = (remainder << 1) ^ ((remainder >> 9) * 0x537);
        }
        const int bits = ((data << 10) | remainder) ^ 0x5412;
        const auto bit = [bits](int index) { return ((bits >> index) & 1) != 0; };
        for (int index = 0; index <= 5; ++index) {
            set_function(8, index, bit(index));
        }
        set_function(8, 7, bit(6));
        set_function(8, 8, bit(7));
        set_function(7, 8, bit(8));
        for (int index = 9; index < 15; ++index) {
            set_function(14 - index, 8, bit(index));
        }
        for (int index = 0; index < 8; ++index) {
            set_function(size - 1 - index, 8, bit(index));
        }
        for (int index = 8; index < 15; ++index) {
            set_function(8, size - 15 + index, bit(index));
        }
        set_function(8, size - 8, true);  // the module that is always dark
    }

    // Codewords run in two-module columns from the bottom right, up and down in turn, around the patterns.
    void place(const std::vector<std::uint8_t>& codewords) {
        std::size_t bit_index = 0;
        for (int right = size - 1; right >= 1; right -= 2) {
            if (right == 6) {
                right = 5;
            }
            const bool upward = ((right + 1) & 2) == 0;
            for (int step = 0; step < size; ++step) {
                const int y = upward ? size - 1 - step : step;
                for (int column = 0; column < 2; ++column) {
                    const int x = right - column;
                    if (reserved_[y][x] || bit_index >= codewords.size() * 8) {
                        continue;
                    }
                    modules_[y][x] = ((codewords[bit_index / 8] >> (7 - bit_index % 8)) & 1) != 0;
                    ++bit_index;
                }
            }
        }
    }

    void apply_mask(int mask) {
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                bool invert = false;
                switch (mask) {
                    case 0:
                        invert = (x + y) % 2 == 0;
                        break;
                    case 1:
                        invert = y % 2 == 0;
                        break;
                    case 2:
                        invert = x % 3 == 0;
                        break;
                    case 3:
                        invert = (x + y) % 3 == 0;
                        break;
                    case 4:
                        invert = (x / 3 + y / 2) % 2 == 0;
                        break;
                    case 5:
                        invert = x * y % 2 + x * y % 3 == 0;
                        break;
                    case 6:
                        invert = (x * y % 2 + x * y % 3) % 2 == 0;
                        break;
                    default:
                        invert = ((x + y) % 2 + x * y % 3) % 2 == 0;
                        break;
                }
                if (!reserved_[y][x] && invert) {
                    modules_[y][x] = !modules_[y][x];
                }
            }
        }
    }

    // The standard's four penalties: long runs, 2 x 2 blocks, finder look-alikes and an uneven balance.
    long penalty() const {
        long total = 0;
        const auto line_penalty = [&total](const std::array<bool, size>& line) {
            int run = 1;
            for (int index = 1; index <= size; ++index) {
                if (index < size && line[index] == line[index - 1]) {
                    ++run;
                    continue;
                }
                if (run >= 5) {
                    total += 3 + (run - 5);
                }
                run = 1;
            }
            constexpr std::array<bool, 11> finder_then_light{true, false, true,  true,  true, false,
                                                             true, false, false, false, false};
            for (int start = 0; start + 11 <= size; ++start) {
                bool forwards = true, backwards = true;
                for (int index = 0; index < 11; ++index) {
                    forwards = forwards && line[start + index] == finder_then_light[index];
                    backwards = backwards && line[start + index] == finder_then_light[10 - index];
                }
                total += (forwards ? 40 : 0) + (backwards ? 40 : 0);
            }
        };
        int dark_count = 0;
        for (int y = 0; y < size; ++y) {
            std::array<bool, size> column{};
            for (int x = 0; x < size; ++x) {
                column[x] = modules_[x][y];
                dark_count += modules_[y][x] ? 1 : 0;
                if (x + 1 < size && y + 1 < size && modules_[y][x] == modules_[y][x + 1] &&
                    modules_[y][x] == modules_[y + 1][x] && modules_[y][x] == modules_[y + 1][x + 1]) {
                    total += 3;
                }
            }
            line_penalty(modules_[y]);
            line_penalty(column);
        }
        const int percent = dark_count * 100 / (size * size);
        total += std::abs(percent - 50) / 5 * 10;
        return total;
    }
};

// The donate window's QR code: dark modules on a white card with rounded, transparent corners.
QImage draw_qr_donate() {
    constexpr int size = 338, module = 10;
    const QrCode code("Tuckbook donate");
    QImage image = transparent_canvas(size, size);
    QPainter painter(&image);
    set_up(painter);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(0, 0, size, size), 22, 22);
    painter.setRenderHint(QPainter::Antialiasing, false);  // modules stay crisp
    painter.setBrush(Qt::black);
    constexpr int margin = (size - QrCode::size * module) / 2;
    for (int y = 0; y < QrCode::size; ++y) {
        for (int x = 0; x < QrCode::size; ++x) {
            if (code.dark(x, y)) {
                painter.drawRect(margin + x * module, margin + y * module, module, module);
            }
        }
    }
    return image;
}

void save(const QImage& image, bool with_alpha, const QString& folder, const QString& name) {
    const QImage stored = image.convertToFormat(with_alpha ? QImage::Format_ARGB32 : QImage::Format_RGB888);
    const QString path = folder + "/" + name + ".png";
    if (!stored.save(path, "PNG")) {
        throw std::runtime_error("cannot write " + path.toStdString());
    }
}

Fonts load_fonts(const QString& fonts_folder) {
    Fonts fonts;
    fonts.roboto = load_font(fonts_folder + "/roboto_regular.ttf", "Roboto");
    load_font(fonts_folder + "/roboto_bold.ttf", "Roboto");
    fonts.roboto_mono = load_font(fonts_folder + "/roboto_mono_regular.ttf", "Roboto Mono");
    return fonts;
}

void save_pictures(const Fonts& fonts, const QString& folder) {
    save(draw_banner_tuckbook(fonts), true, folder, "banner_tuckbook");
    save(draw_icon_tuckbook(fonts), true, folder, "icon_tuckbook");
    save(draw_icon_warning(), true, folder, "icon_warning");
    save(draw_icon_success(), true, folder, "icon_success");
    save(draw_icon_choice(), true, folder, "icon_choice");
    save(draw_icon_exit(), true, folder, "icon_exit");
    save(draw_icon_input(), true, folder, "icon_input");
    save(draw_icon_info(), true, folder, "icon_info");
    save(draw_logo_wrenfold(fonts), false, folder, "logo_wrenfold");
    save(draw_preview(fonts, "?", "NO ITEM SELECTED", "NO ITEM SELECTED"), false, folder,
         "preview_no_selection");
    save(draw_preview(fonts, "!", "NO ITEM IMAGE", "NO ITEM IMAGE"), false, folder, "preview_no_image");
    save(draw_qr_donate(), true, folder, "qr_donate");
}

// The sizes of the desktop icon theme that a menu, a task bar or a software centre asks for.
void save_desktop_icons(const Fonts& fonts, const QString& folder) {
    for (const int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
        save(draw_icon_tuckbook(fonts, size), true, folder, "tuckbook_" + QString::number(size));
    }
    save_icon_svg(fonts, folder + "/tuckbook.svg");
}

}  // namespace

int main(int argc, char** argv) {
    // A generator shows nothing, so it never needs a display; this lets a build without one run it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const bool desktop_icons = argc == 4 && std::string(argv[1]) == "--desktop-icons";
    if (argc != 3 && !desktop_icons) {
        std::cerr << "usage: make_pictures [--desktop-icons] OUTPUT_FOLDER FONTS_FOLDER\n";
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[argc - 2]);
    const QString fonts_folder = QString::fromLocal8Bit(argv[argc - 1]);
    try {
        const Fonts fonts = load_fonts(fonts_folder);
        if (desktop_icons) {
            save_desktop_icons(fonts, folder);
        } else {
            save_pictures(fonts, folder);
        }
    } catch (const std::exception& failure) {
        std::cerr << "make_pictures: " << failure.what() << '\n';
        return 1;
    }
    return 0;
}
