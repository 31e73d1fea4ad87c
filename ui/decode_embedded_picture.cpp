#include <optional>

#include "assets/assets.h"
#include "ui/embedded_pictures.h"

namespace ui {

QImage decode_embedded_picture(const QByteArray& png) {
    const std::optional<assets::PreparedPixels> prepared =
        assets::find_prepared_pixels(reinterpret_cast<const unsigned char*>(png.constData()));
    if (!prepared) {
        return QImage::fromData(png);
    }
    // Drawn in place: the pixels are constant and live as long as the program.
    return QImage(prepared->pixels, prepared->width, prepared->height, qsizetype{prepared->width} * 4,
                  QImage::Format_ARGB32_Premultiplied);
}

}  // namespace ui
