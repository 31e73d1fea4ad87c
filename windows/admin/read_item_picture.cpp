// Item pictures come from any file the administrator picks: the content decides what it is, the decoder's
// allocation limit (not the size the file claims) bounds the memory, and only a whole PNG or JPEG counts.
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <filesystem>
#include <system_error>

#include "admin/items.h"

namespace {

constexpr int picture_side = 406;
constexpr int allocation_limit_megabytes = 256;  // a 50-megapixel photo still fits
constexpr qint64 largest_file_bytes = qint64{allocation_limit_megabytes} * 1024 * 1024;
constexpr int png_quality = 50;  // nearly the smallest file at a fraction of the default's time

// The JPEG decoder fills a cut-off file with grey and reports success; a picture is whole only when its
// markers run from SOI to EOI. Inside entropy-coded data a 0xFF is followed by 0x00 (a stuffed byte) or
// a restart marker, so the next real marker is found by skipping those.
bool is_whole_jpeg(const QByteArray& data) {
    const auto size = static_cast<std::size_t>(data.size());
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.constData());
    if (size < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) {
        return false;
    }
    std::size_t position = 2;
    while (position + 1 < size) {
        if (bytes[position] != 0xFF) {
            return false;
        }
        while (position + 1 < size && bytes[position + 1] == 0xFF) {
            ++position;  // fill bytes before a marker
        }
        if (position + 1 >= size) {
            return false;
        }
        const unsigned char marker = bytes[position + 1];
        position += 2;
        if (marker == 0xD9) {
            return true;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            continue;  // markers without a length
        }
        if (position + 2 > size) {
            return false;
        }
        const std::size_t length = (std::size_t{bytes[position]} << 8) | bytes[position + 1];
        if (length < 2 || position + length > size) {
            return false;
        }
        position += length;
        if (marker != 0xDA) {
            continue;
        }
        // After a start of scan: the entropy-coded data, up to the next marker that is not a restart.
        for (;;) {
            while (position < size && bytes[position] != 0xFF) {
                ++position;
            }
            if (position + 1 >= size) {
                return false;
            }
            const unsigned char next = bytes[position + 1];
            if (next == 0x00 || (next >= 0xD0 && next <= 0xD7) || next == 0xFF) {
                position += next == 0xFF ? 1 : 2;
                continue;
            }
            break;
        }
    }
    return false;
}

std::optional<QByteArray> read_file(const std::string& path) {
    std::error_code error;
    const std::filesystem::path file_path(path);
    if (!std::filesystem::is_regular_file(file_path, error)) {
        return std::nullopt;  // a folder, a device, a file that is gone
    }
    QFile file(QString::fromStdString(path));
    if (file.size() > largest_file_bytes || !file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        return std::nullopt;
    }
    return data;
}

}  // namespace

std::optional<QByteArray> read_item_picture(const std::string& path) {
    const std::optional<QByteArray> data = read_file(path);
    if (!data || data->isEmpty()) {
        return std::nullopt;
    }
    QBuffer input;
    input.setData(*data);
    input.open(QIODevice::ReadOnly);
    QImageReader reader(&input);
    reader.setDecideFormatFromContent(true);
    reader.setAllocationLimit(allocation_limit_megabytes);
    const QByteArray format = reader.format();
    if (format != "png" && format != "jpeg") {
        return std::nullopt;
    }
    if (format == "jpeg" && !is_whole_jpeg(*data)) {
        return std::nullopt;
    }
    // The size the file claims is checked before anything is decoded; the allocation limit then holds
    // whatever the decoder itself would allocate.
    const QSize declared = reader.size();
    if (!declared.isValid() || declared.isEmpty() ||
        qint64{declared.width()} * declared.height() * 4 > largest_file_bytes) {
        return std::nullopt;
    }
    if (format == "jpeg") {
        // The JPEG decoder can shrink by 2, 4 or 8 while it decodes, far faster than decoding the whole
        // picture; it never shrinks below the stored size, so the smooth resize below still does the rest.
        int factor = 8;
        while (factor > 1 &&
               (declared.width() / factor < picture_side || declared.height() / factor < picture_side)) {
            factor /= 2;
        }
        if (factor > 1) {
            reader.setScaledSize(
                QSize((declared.width() + factor - 1) / factor, (declared.height() + factor - 1) / factor));
        }
    }
    QImage picture;
    if (!reader.read(&picture) || picture.isNull()) {
        return std::nullopt;
    }
    // Straight (not premultiplied) colours first, so that dropping the alpha channel keeps each pixel's
    // own colour instead of blending it with black.
    if (picture.hasAlphaChannel()) {
        picture.convertTo(QImage::Format_ARGB32);
    }
    picture.convertTo(QImage::Format_RGB888);
    const QImage stored =
        picture.scaled(picture_side, picture_side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_RGB888);
    if (stored.isNull() || stored.size() != QSize(picture_side, picture_side)) {
        return std::nullopt;
    }
    QByteArray encoded;
    QBuffer output(&encoded);
    output.open(QIODevice::WriteOnly);
    QImageWriter writer(&output, "png");
    writer.setQuality(png_quality);
    if (!writer.write(stored)) {
        return std::nullopt;
    }
    return encoded;
}
