// Item pictures come from any file the administrator picks: the content decides what it is, the size its
// header claims and the decoder's allocation limit bound the memory, and only a whole PNG or JPEG counts.
// Only the pixels are kept: no text, colour profile or other metadata of the file reaches the stored
// picture, and the PNG reader never sees the file's metadata chunks at all.
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <filesystem>
#include <system_error>
#include <utility>

#include "admin/items.h"

namespace {

constexpr int picture_side = 406;
constexpr int allocation_limit_megabytes = 256;  // a 50-megapixel photo still fits
// No camera picture of an item comes near this. The decoders keep working memory of their own outside the
// allocation limit (a progressive JPEG's coefficients for the whole picture: 5.4 GB for a file of a few
// hundred bytes claiming 30000 x 30000), so a larger claim is refused before anything is decoded.
constexpr qint64 largest_picture_pixels = qint64{50} * 1000 * 1000;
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

// The PNG with only the chunks that make its pixels (header, palette, transparency, image data and end),
// so the reader allocates nothing for text or other metadata, however large those chunks are. Nothing
// when the chunks do not run whole from the signature to the end chunk.
std::optional<QByteArray> png_pixel_chunks(const QByteArray& data) {
    static const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    const auto size = static_cast<std::size_t>(data.size());
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.constData());
    if (!data.startsWith(signature)) {
        return std::nullopt;
    }
    QByteArray kept = signature;
    std::size_t position = 8;
    while (position + 12 <= size) {
        const std::size_t length = (std::size_t{bytes[position]} << 24) |
                                   (std::size_t{bytes[position + 1]} << 16) |
                                   (std::size_t{bytes[position + 2]} << 8) | bytes[position + 3];
        if (length > size - position - 12) {
            return std::nullopt;
        }
        const std::size_t type_at = position + 4;
        const QByteArray type = data.mid(static_cast<qsizetype>(type_at), 4);
        const std::size_t chunk = length + 12;
        if (type == "IHDR" || type == "PLTE" || type == "tRNS" || type == "IDAT" || type == "IEND") {
            kept.append(data.constData() + position, static_cast<qsizetype>(chunk));
        }
        position += chunk;
        if (type == "IEND") {
            return kept;
        }
    }
    return std::nullopt;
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
    QByteArray content = *data;
    QBuffer input;
    input.setData(content);
    input.open(QIODevice::ReadOnly);
    QImageReader reader(&input);
    reader.setDecideFormatFromContent(true);
    reader.setAllocationLimit(allocation_limit_megabytes);
    const QByteArray format = reader.format();
    if (format != "png" && format != "jpeg") {
        return std::nullopt;
    }
    if (format == "jpeg" && !is_whole_jpeg(content)) {
        return std::nullopt;
    }
    if (format == "png") {
        std::optional<QByteArray> pixels = png_pixel_chunks(content);
        if (!pixels) {
            return std::nullopt;
        }
        content = std::move(*pixels);
        input.close();
        input.setData(content);
        input.open(QIODevice::ReadOnly);
        reader.setDevice(&input);
        reader.setFormat("png");
    }
    // The size the file claims is checked before anything is decoded: against the pixel limit, which bounds
    // the decoder's own working memory, and as the size that will be decoded, whose picture the allocation
    // limit holds.
    const QSize declared = reader.size();
    if (!declared.isValid() || declared.isEmpty() ||
        qint64{declared.width()} * declared.height() > largest_picture_pixels) {
        return std::nullopt;
    }
    QSize decoded = declared;
    if (format == "jpeg") {
        // The JPEG decoder can shrink by 2, 4 or 8 while it decodes, far faster than decoding the whole
        // picture; it never shrinks below the stored size, so the smooth resize below still does the rest.
        int factor = 8;
        while (factor > 1 &&
               (declared.width() / factor < picture_side || declared.height() / factor < picture_side)) {
            factor /= 2;
        }
        if (factor > 1) {
            decoded =
                QSize((declared.width() + factor - 1) / factor, (declared.height() + factor - 1) / factor);
            reader.setScaledSize(decoded);
        }
    }
    if (qint64{decoded.width()} * decoded.height() * 4 > largest_file_bytes) {
        return std::nullopt;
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
    const QImage scaled =
        picture.scaled(picture_side, picture_side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_RGB888);
    if (scaled.isNull() || scaled.size() != QSize(picture_side, picture_side)) {
        return std::nullopt;
    }
    // A fresh image over the same pixels carries none of the file's texts, colour space or density.
    const QImage stored = QImage(scaled.constBits(), scaled.width(), scaled.height(), scaled.bytesPerLine(),
                                 QImage::Format_RGB888)
                              .copy();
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
