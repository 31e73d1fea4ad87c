// Pictures: the embedded ones by name, decoded once; those from the database, decoded when shown.
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <map>
#include <stdexcept>

#include "assets/assets.h"
#include "ui/embedded_pictures.h"
#include "ui/window_internal.h"

namespace ui {

// Embedded pictures never change, so each is decoded once per run: the banner alone takes longer to
// decode than a frame lasts. Pictures read from the database are decoded afresh every time.
namespace {

std::map<const char*, QPixmap>& embedded_pictures() {
    // Never destroyed: pixmaps must not outlive the application object, which ends before static data.
    static auto* pictures = new std::map<const char*, QPixmap>;
    return *pictures;
}

// On a display scaled above 1 a picture is drawn from its full-size source into as many real pixels as
// it covers, smoothly, rather than left for the painter to enlarge pixel by pixel.
QPixmap at_display_ratio(const QImage& source) {
    const qreal ratio = qApp->devicePixelRatio();
    if (ratio <= 1 || source.isNull()) {
        return QPixmap::fromImage(source);
    }
    const QSize real_size(qRound(source.width() * ratio), qRound(source.height() * ratio));
    QPixmap sharp =
        QPixmap::fromImage(source.scaled(real_size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    sharp.setDevicePixelRatio(ratio);
    return sharp;
}

}  // namespace

QPixmap decoded_picture(const QByteArray& picture) {
    auto& embedded = embedded_pictures();
    const auto found = embedded.find(picture.constData());
    if (found == embedded.end()) {
        return at_display_ratio(QImage::fromData(picture));
    }
    if (found->second.isNull()) {
        found->second = at_display_ratio(decode_embedded_picture(picture));
    }
    return found->second;
}

QByteArray picture_data(std::string_view picture_name) {
    const assets::EmbeddedAsset* asset = assets::find_picture(picture_name);
    if (asset == nullptr) {
        throw std::invalid_argument("no embedded picture named " + std::string(picture_name));
    }
    const auto* bytes = reinterpret_cast<const char*>(asset->data);
    embedded_pictures().try_emplace(bytes);
    return QByteArray::fromRawData(bytes, static_cast<qsizetype>(asset->size));
}

void Window::set_picture(Key key, const QByteArray& picture) {
    auto* label = qobject_cast<QLabel*>(widget(key));
    if (label == nullptr) {
        throw std::invalid_argument("the element " + key + " is not an image");
    }
    impl_->pictures[key] = picture;
    label->setPixmap(decoded_picture(picture));
}

QByteArray Window::picture_of(Key key) const {
    widget(key);
    const auto found = impl_->pictures.find(key);
    return found == impl_->pictures.end() ? QByteArray() : found->second;
}

}  // namespace ui
