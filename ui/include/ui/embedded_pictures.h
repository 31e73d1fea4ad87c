// Embedded pictures as the toolkit draws them.
#pragma once

#include <QByteArray>
#include <QImage>

namespace ui {

// The embedded picture whose PNG bytes these are (their own memory, not a copy): taken from the pixels
// prepared at build time where it has them, else decoded.
QImage decode_embedded_picture(const QByteArray& png);

}  // namespace ui
