#include <QByteArray>
#include <QFontDatabase>
#include <stdexcept>
#include <string>

#include "app/program.h"

void load_font(const assets::EmbeddedAsset& font) {
    // The embedded bytes live as long as the program, so the font database may keep them without a copy.
    const QByteArray data =
        QByteArray::fromRawData(reinterpret_cast<const char*>(font.data), static_cast<qsizetype>(font.size));
    if (QFontDatabase::addApplicationFontFromData(data) == -1) {
        throw std::runtime_error("The embedded font of " + std::to_string(font.size) +
                                 " bytes could not be registered with the font database.");
    }
}
