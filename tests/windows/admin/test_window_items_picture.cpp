// Item pictures: Modify's questions, the import of a picture file into the stored form, and every file that
// is no picture ending in the same message with the picture unchanged.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <cstdint>
#include <fstream>
#include <stdexcept>

#include "admin/items.h"
#include "items_fixture.h"

using namespace ui::testing;
using namespace items_fixture;

namespace {

const Step assign_asked = expect_popup("Confirm Change Image", "Assign image to selected item?");
const Step change_asked =
    expect_popup("Confirm Change Image", "How do you want to modify the selected item's image?");
const Step not_valid = expect_popup("Invalid Input", "The image selected is not valid.");
const Step image_set = expect_popup("Item Property Set", "The selected item's image has been set.");

QByteArray encoded(const QImage& picture, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format);
    return bytes;
}

void write_file(const std::string& path, const QByteArray& bytes) {
    QFile file(QString::fromStdString(path));
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
}

QByteArray stored_picture(std::int64_t id) {
    const Value picture = item_value(id, "Image");
    const auto* blob = std::get_if<Blob>(&picture);
    return blob == nullptr ? QByteArray()
                           : QByteArray(reinterpret_cast<const char*>(blob->data()),
                                        static_cast<qsizetype>(blob->size()));
}

std::uint32_t crc32(const QByteArray& bytes) {
    std::uint32_t crc = 0xFFFFFFFFU;
    for (const char byte : bytes) {
        crc ^= static_cast<unsigned char>(byte);
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ (0xEDB88320U & (0U - (crc & 1U)));
        }
    }
    return ~crc;
}

// A valid PNG of a few bytes whose header claims width x height pixels.
QByteArray png_claiming(std::uint32_t width, std::uint32_t height) {
    QImage dot(1, 1, QImage::Format_RGB888);
    dot.fill(Qt::red);
    QByteArray png = encoded(dot, "PNG");
    for (int index = 0; index < 4; ++index) {
        png[16 + index] = static_cast<char>((width >> (24 - 8 * index)) & 0xFF);
        png[20 + index] = static_cast<char>((height >> (24 - 8 * index)) & 0xFF);
    }
    const std::uint32_t crc = crc32(png.mid(12, 17));  // "IHDR" and its 13 bytes
    for (int index = 0; index < 4; ++index) {
        png[29 + index] = static_cast<char>((crc >> (24 - 8 * index)) & 0xFF);
    }
    return png;
}

std::string downloads_or_home() {
    const QString downloads = QDir::home().filePath("Downloads");
    return (QFileInfo(downloads).isDir() ? downloads : QDir::homePath()).toStdString();
}

// Selects Potato Chips (ID 1), shows the Modify button and opens the file dialog with `path`.
Script choose_file(const std::string& path, bool has_picture) {
    Script script{click_row(table, 0), pick(property, "Image"), click(modify)};
    if (has_picture) {
        script.insert(script.end(),
                      {change_asked, expect_icon("choice"), answer_file_dialog(path), press(Qt::Key_Return)});
    } else {
        script.insert(script.end(), {assign_asked, answer_file_dialog(path), press(Qt::Key_Return)});
    }
    return script;
}

}  // namespace

TEST(WindowItemsPicture, AJpegIsStoredStretchedAs406By406RgbPngAndShown) {
    init_items_table();
    QImage photo(800, 600, QImage::Format_RGB32);
    photo.fill(QColor(20, 120, 220));
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 400; ++x) {
            photo.setPixel(x, y, qRgb(240, 240, 20));  // the left half yellow, the right half blue
        }
    }
    write_file("photo.png", encoded(photo, "JPEG"));  // a JPEG by its content, whatever its name says
    run_script(window_items,
               then(choose_file("photo.png", false),
                    {
                        image_set,
                        expect_file_dialog("Open", downloads_or_home(), "Image Files (*.png *.jpg)"),
                        press(Qt::Key_Return),
                        check("the preview shows exactly the stored bytes",
                              [](ui::Window& window) {
                                  if (window.picture_of(image) != stored_picture(1)) {
                                      throw ScriptFailure("the preview is not the stored PNG");
                                  }
                              }),
                        expect_text(selection, "Potato Chips"),
                        expect_text(property, "Image"),
                        press(Qt::Key_Escape),
                    }));
    const QByteArray stored = stored_picture(1);
    ASSERT_TRUE(stored.startsWith("\x89PNG\r\n\x1a\n"));
    EXPECT_EQ(static_cast<int>(stored[24]), 8);  // bit depth
    EXPECT_EQ(static_cast<int>(stored[25]), 2);  // colour type: RGB, no alpha
    const QImage picture = QImage::fromData(stored, "PNG");
    ASSERT_EQ(picture.size(), QSize(406, 406));
    // Stretched, not cropped or padded: the colour boundary stays in the middle.
    EXPECT_GT(qRed(picture.pixel(190, 200)), 200);
    EXPECT_LT(qRed(picture.pixel(216, 200)), 60);
    EXPECT_GT(qBlue(picture.pixel(405, 0)), 180);
    EXPECT_GT(qGreen(picture.pixel(0, 405)), 200);
}

TEST(WindowItemsPicture, APngWithAlphaKeepsItsColoursWithoutTheAlpha) {
    QImage translucent(50, 80, QImage::Format_ARGB32);
    translucent.fill(QColor(200, 30, 90, 128));
    write_file("translucent.png", encoded(translucent, "PNG"));
    const std::optional<QByteArray> stored = read_item_picture("translucent.png");
    ASSERT_TRUE(stored.has_value());
    const QImage picture = QImage::fromData(*stored, "PNG");
    EXPECT_FALSE(picture.hasAlphaChannel());
    EXPECT_EQ(picture.size(), QSize(406, 406));
    EXPECT_EQ(picture.pixel(200, 200), qRgb(200, 30, 90));  // not blended with black or white
}

TEST(WindowItemsPicture, EveryKindOfPngAndJpegBecomesThe406By406RgbForm) {
    QImage photo(320, 240, QImage::Format_RGB32);
    photo.fill(QColor(90, 160, 30));
    QByteArray progressive;
    {
        QBuffer buffer(&progressive);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setProgressiveScanWrite(true);
        ASSERT_TRUE(writer.write(photo));
    }
    struct File {
        std::string path;
        QByteArray content;
    };
    const std::vector<File> files{
        {.path = "progressive.jpg", .content = progressive},
        {.path = "grey.jpg", .content = encoded(photo.convertToFormat(QImage::Format_Grayscale8), "JPEG")},
        {.path = "indexed.png", .content = encoded(photo.convertToFormat(QImage::Format_Indexed8), "PNG")},
        {.path = "deep.png", .content = encoded(photo.convertToFormat(QImage::Format_RGBA64), "PNG")},
        {.path = "grey.png", .content = encoded(photo.convertToFormat(QImage::Format_Grayscale16), "PNG")},
    };
    for (const File& file : files) {
        SCOPED_TRACE(file.path);
        write_file(file.path, file.content);
        const std::optional<QByteArray> stored = read_item_picture(file.path);
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(static_cast<int>((*stored)[24]), 8);  // bit depth
        EXPECT_EQ(static_cast<int>((*stored)[25]), 2);  // colour type: RGB, no alpha
        EXPECT_EQ(QImage::fromData(*stored, "PNG").size(), QSize(406, 406));
    }
}

// The chunk types of a PNG, in order.
std::vector<QByteArray> png_chunk_types(const QByteArray& png) {
    std::vector<QByteArray> types;
    for (qsizetype position = 8; position + 12 <= png.size();) {
        const auto length =
            static_cast<qsizetype>((std::uint32_t{static_cast<unsigned char>(png[position])} << 24) |
                                   (std::uint32_t{static_cast<unsigned char>(png[position + 1])} << 16) |
                                   (std::uint32_t{static_cast<unsigned char>(png[position + 2])} << 8) |
                                   std::uint32_t{static_cast<unsigned char>(png[position + 3])});
        types.push_back(png.mid(position + 4, 4));
        position += length + 12;
    }
    return types;
}

// A chunk with its length and checksum.
QByteArray png_chunk(const QByteArray& type, const QByteArray& content) {
    QByteArray chunk;
    const auto length = static_cast<std::uint32_t>(content.size());
    for (int index = 0; index < 4; ++index) {
        chunk.append(static_cast<char>((length >> (24 - 8 * index)) & 0xFF));
    }
    const std::uint32_t crc = crc32(type + content);
    chunk += type + content;
    for (int index = 0; index < 4; ++index) {
        chunk.append(static_cast<char>((crc >> (24 - 8 * index)) & 0xFF));
    }
    return chunk;
}

// A small PNG carrying megabytes of text and a colour profile: only the pixels are stored, in a small file.
TEST(WindowItemsPicture, APngsTextAndProfileChunksAreNotStored) {
    QImage dot(100, 100, QImage::Format_RGB888);
    dot.fill(QColor(200, 40, 90));
    QByteArray png = encoded(dot, "PNG");
    const QByteArray text =
        png_chunk("tEXt", "Comment" + QByteArray(1, '\0') + QByteArray(qsizetype{5} * 1024 * 1024, 'x'));
    const QByteArray profile = png_chunk("iCCP", "sRGB" + QByteArray(2, '\0') + QByteArray(300, 'p'));
    png.insert(33, text + profile);  // after the signature and the header chunk
    png.insert(png.size() - 12, png_chunk("zTXt", QByteArray(1000, 'z')));
    write_file("commented.png", png);

    const std::optional<QByteArray> stored = read_item_picture("commented.png");
    ASSERT_TRUE(stored.has_value());
    EXPECT_LT(stored->size(), 64 * 1024);
    for (const QByteArray& type : png_chunk_types(*stored)) {
        EXPECT_TRUE(type == "IHDR" || type == "IDAT" || type == "IEND" || type == "pHYs")
            << type.toStdString();
    }
    const QImage shown = QImage::fromData(*stored, "PNG");
    EXPECT_TRUE(shown.textKeys().isEmpty());
    EXPECT_EQ(shown.pixelColor(200, 200), QColor(200, 40, 90));
}

// A genuine picture of 50 megapixels, the most a picture may have, decoded at an eighth of its size.
TEST(WindowItemsPicture, APictureOf50MegapixelsIsDecodedScaledDownAndAccepted) {
    QImage largest(8000, 6250, QImage::Format_Grayscale8);
    largest.fill(QColor(128, 128, 128));
    write_file("largest.jpg", encoded(largest, "JPEG"));
    const std::optional<QByteArray> stored = read_item_picture("largest.jpg");
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(QImage::fromData(*stored, "PNG").size(), QSize(406, 406));
}

// A JPEG of a few hundred bytes whose frame header claims width x height: behind it is the data of a grey
// 16 x 16 picture, which the decoder stretches over the size claimed as a damaged file's missing part.
QByteArray jpeg_claiming(int width, int height, bool progressive) {
    QImage grey(16, 16, QImage::Format_Grayscale8);
    grey.fill(QColor(128, 128, 128));
    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setProgressiveScanWrite(progressive);
        writer.write(grey);
    }
    // The markers after the start of image, each with its length, up to the frame header.
    for (qsizetype at = 2; at + 9 < jpeg.size();) {
        const auto marker = static_cast<unsigned char>(jpeg[at + 1]);
        if (marker == 0xC0 || marker == 0xC2) {
            jpeg[at + 5] = static_cast<char>(height >> 8);
            jpeg[at + 6] = static_cast<char>(height & 0xFF);
            jpeg[at + 7] = static_cast<char>(width >> 8);
            jpeg[at + 8] = static_cast<char>(width & 0xFF);
            return jpeg;
        }
        at +=
            2 + ((static_cast<unsigned char>(jpeg[at + 2]) << 8) | static_cast<unsigned char>(jpeg[at + 3]));
    }
    throw std::logic_error("the JPEG written has no frame header");
}

// A whole, valid PNG of side x side black pixels at one bit each: small to write and to store, quick to
// decode, and as many pixels as its header says.
QByteArray black_png(std::uint32_t side) {
    QByteArray header;
    for (const std::uint32_t number : {side, side}) {
        for (int index = 0; index < 4; ++index) {
            header.append(static_cast<char>((number >> (24 - 8 * index)) & 0xFF));
        }
    }
    header.append("\x01\x00\x00\x00\x00", 5);  // 1 bit of grey, deflate, no interlacing
    // Each row: the filter byte and its bits, all zero.
    const QByteArray rows(static_cast<qsizetype>(side) * (1 + (side + 7) / 8), '\0');
    const QByteArray zlib = qCompress(rows, 9).mid(4);  // without Qt's own length prefix
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + png_chunk("IHDR", header) + png_chunk("IDAT", zlib) +
           png_chunk("IEND", {});
}

// While it lives, the process may take only `more` bytes of address space beyond what it holds: a refused
// picture must not come near, and a decoder that starts on one cannot take the machine's memory.
class AddressSpaceCap {
  public:
    explicit AddressSpaceCap(rlim_t more) {
        getrlimit(RLIMIT_AS, &saved_);
        std::ifstream statm("/proc/self/statm");
        rlim_t pages = 0;
        statm >> pages;
        rlimit capped = saved_;
        capped.rlim_cur =
            std::min(saved_.rlim_max, pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + more);
        setrlimit(RLIMIT_AS, &capped);
    }
    ~AddressSpaceCap() { setrlimit(RLIMIT_AS, &saved_); }
    AddressSpaceCap(const AddressSpaceCap&) = delete;
    AddressSpaceCap& operator=(const AddressSpaceCap&) = delete;

  private:
    rlimit saved_{};
};

// More than 50 megapixels claimed is refused by the header alone, before anything is decoded, whatever the
// format: a progressive JPEG's decoder keeps the coefficients of the whole picture in memory of its own,
// beyond the allocation limit, 5.4 GB for one that claims 30000 x 30000. The first three would decode
// within the cap, each to a picture, if the header's claim were not refused.
TEST(WindowItemsPicture, AHeaderClaimingMoreThan50MegapixelsIsRefusedBeforeAnyDecoding) {
    struct Case {
        std::string path;
        QByteArray content;
    };
    const std::vector<Case> cases{
        {.path = "one row too many.jpg", .content = jpeg_claiming(8000, 6251, false)},
        {.path = "progressive.jpg", .content = jpeg_claiming(10000, 8000, true)},
        {.path = "black.png", .content = black_png(7072)},  // 50,013,184 pixels
        {.path = "reported.jpg", .content = jpeg_claiming(30000, 30000, true)},
        {.path = "widest.jpg", .content = jpeg_claiming(60000, 60000, true)},
    };
    for (const Case& c : cases) {
        write_file(c.path, c.content);
    }
    const AddressSpaceCap cap(rlim_t{1} << 30);
    for (const Case& c : cases) {
        EXPECT_EQ(read_item_picture(c.path), std::nullopt) << c.path << ", " << c.content.size() << " bytes";
    }
}

TEST(WindowItemsPicture, FilesThatAreNoWholePictureAreRefusedAndTheOldPictureStays) {
    QImage photo(300, 200, QImage::Format_RGB32);
    photo.fill(QColor(10, 200, 30));
    const QByteArray jpeg = encoded(photo, "JPEG");
    const QByteArray png = encoded(photo, "PNG");
    std::filesystem::create_directory("folder.png");
    struct Case {
        std::string path;
        QByteArray content;  // the file's bytes; the folder and the missing file have none
    };
    const std::vector<Case> cases{
        {.path = "text.png", .content = "This is no picture at all.\n"},
        {.path = "empty.png", .content = ""},
        {.path = "cut.png", .content = png.left(png.size() / 2)},
        {.path = "cut.jpg", .content = jpeg.left(jpeg.size() * 2 / 3)},
        {.path = "huge.png", .content = png_claiming(60000, 60000)},
        {.path = "folder.png", .content = {}},
        {.path = "missing.png", .content = {}},
        {.path = "picture.bmp",
         .content = encoded(photo, "BMP")},  // a whole picture, but neither PNG nor JPEG
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        init_items_table();
        set_value_table("Items", "ID", Value{std::int64_t{1}}, "Image", Value{to_blob(item_picture())});
        if (c.path != "folder.png" && c.path != "missing.png") {
            write_file(c.path, c.content);
        }
        run_script(window_items,
                   then(choose_file(c.path, true), {
                                                       not_valid,
                                                       expect_icon("warning"),
                                                       press(Qt::Key_Return),
                                                       expect_picture(item_picture(), "the old picture"),
                                                       press(Qt::Key_Escape),
                                                   }));
        EXPECT_EQ(stored_picture(1), item_picture());
        std::filesystem::remove_all("Data");
    }
}

// Root reads any file whatever its mode, by the capabilities CAP_DAC_OVERRIDE and CAP_DAC_READ_SEARCH.
// While the object lives they are out of this thread's effective set, so that a file's mode binds it as it
// binds any user; capabilities belong to a thread, and the rest of the process keeps its own.
class FileModesBind {
  public:
    FileModesBind() {
        if (syscall(SYS_capget, &header_, saved_) != 0) {
            throw std::runtime_error("the thread's capabilities cannot be read");
        }
        __user_cap_data_struct dropped[2] = {saved_[0], saved_[1]};
        dropped[0].effective &= ~((1U << CAP_DAC_OVERRIDE) | (1U << CAP_DAC_READ_SEARCH));
        if (syscall(SYS_capset, &header_, dropped) != 0) {
            throw std::runtime_error("the thread's capabilities cannot be set");
        }
    }
    ~FileModesBind() { syscall(SYS_capset, &header_, saved_); }
    FileModesBind(const FileModesBind&) = delete;
    FileModesBind& operator=(const FileModesBind&) = delete;

  private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
};

TEST(WindowItemsPicture, AnUnreadableFileIsRefused) {
    write_file("locked.png", item_picture());
    write_file("open.png", item_picture());
    std::filesystem::permissions("locked.png", std::filesystem::perms::none);
    const FileModesBind modes_bind;  // for root too, which CI runs the tests as
    const int descriptor = ::open("locked.png", O_RDONLY);
    if (descriptor >= 0) {
        ::close(descriptor);
    }
    ASSERT_LT(descriptor, 0) << "a file of mode 000 can still be opened";
    EXPECT_NE(read_item_picture("open.png"), std::nullopt) << "the same picture, readable, is a picture";
    EXPECT_EQ(read_item_picture("locked.png"), std::nullopt);
}

TEST(WindowItemsPicture, ModifyOffersDeleteAndCancelAndTheDialogCanBeCancelled) {
    init_items_table();
    set_value_table("Items", "ID", Value{std::int64_t{1}}, "Image", Value{to_blob(item_picture())});
    run_script(window_items,
               {
                   click_row(table, 0),
                   expect_picture(item_picture(), "the stored picture"),
                   pick(property, "Image"),
                   click(modify),
                   change_asked,
                   press(Qt::Key_Escape),  // Cancel
                   expect_title(items_title),
                   click(modify),
                   change_asked,
                   answer_file_dialog(""),  // the dialog cancelled
                   press(Qt::Key_Return),
                   expect_title(items_title),
                   expect_picture(item_picture(), "the stored picture"),
                   click(modify),
                   change_asked,
                   press(Qt::Key_Delete),  // Delete Image
                   expect_popup("Item Property Set", "The selected item's image has been removed."),
                   expect_icon("warning"),
                   press(Qt::Key_Return),
                   expect_picture(ui::picture_data("preview_no_image"), "no image"),
                   click(modify),
                   assign_asked,
                   press(Qt::Key_Escape),
                   press(Qt::Key_Escape),
               });
    EXPECT_EQ(item_value(1, "Image"), Value{});
    // The Store shows the item without a picture too.
    run_script([] { return window_store(std::nullopt, Mode::guest); },
               {type(search, "chips"), expect_picture(ui::picture_data("preview_no_image"), "no image"),
                press(Qt::Key_Escape), expect_popup("Confirm Log Out", "Are you sure you want to log out?"),
                press(Qt::Key_Return)});
}
