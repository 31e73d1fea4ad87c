#include <QToolTip>
#include <algorithm>
#include <cmath>

#include "ui/window_internal.h"

namespace ui {

// The toolkit shows every tooltip in one font of its own, small; these are read beside the text they
// explain or complete, as large as that text is drawn. A tooltip is a window of its own, which no frame
// scales down, so on a scaled-down display its font is scaled here.
void show_tooltip(const QString& text, const QFont& font, QWidget* widget, const QPoint& at) {
    QFont shown = font;
    if (const double factor = window_shrink_factor(); factor < 1) {
        if (shown.pixelSize() > 0) {
            shown.setPixelSize(std::max(1, static_cast<int>(std::lround(shown.pixelSize() * factor))));
        } else {
            shown.setPointSizeF(shown.pointSizeF() * factor);
        }
    }
    QToolTip::setFont(shown);
    QToolTip::showText(at, text, widget);
}

}  // namespace ui
