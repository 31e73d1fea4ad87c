#include <QFontMetricsF>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextDocument>
#include <cmath>
#include <stdexcept>
#include <string>

#include "windows/text_box.h"

void fit_text_box(ui::Window& window, const std::string& key, int characters, int lines) {
    auto* area = qobject_cast<QPlainTextEdit*>(window.widget(key));
    if (area == nullptr) {
        throw std::invalid_argument("the element " + key + " is not a multi-line text");
    }
    // Whole-pixel metrics (QFontMetrics) understate both a monospaced line and the height of a laid-out line
    // at these sizes, which would cut the last characters and the last line.
    const QFontMetricsF metrics(area->font());
    const double margins = 2 * area->frameWidth() + 2 * area->document()->documentMargin();
    const double width =
        metrics.horizontalAdvance(QString(characters, QLatin1Char('0'))) + area->cursorWidth();
    const double height = lines * std::ceil(metrics.lineSpacing());
    area->setFixedSize(
        static_cast<int>(std::ceil(width + margins)) + area->verticalScrollBar()->sizeHint().width(),
        static_cast<int>(std::ceil(height + margins)));
}
