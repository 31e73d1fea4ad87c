#include <QApplication>
#include <QProxyStyle>

#include "app/program.h"

namespace {

// The toolkit takes its tooltip delay from the style, so the delay is set by wrapping the style in use.
class NoTooltipDelayStyle : public QProxyStyle {
  public:
    NoTooltipDelayStyle() { setObjectName("tuckbook-no-tooltip-delay"); }
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        if (hint == SH_ToolTip_WakeUpDelay) {
            return 0;
        }
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

}  // namespace

void set_gui_options() {
    if (QApplication::style()->objectName() != "tuckbook-no-tooltip-delay") {
        QApplication::setStyle(new NoTooltipDelayStyle);  // the application takes ownership
    }
    // The 4.2 pixels per point of the window texts are applied where fonts are made (ui::qt_font), so
    // sizes given in pixels stay unscaled.
}
