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
    // The desktop ties the window to its menu entry by these: the Wayland application ID is the desktop
    // file's name, and the X11 window class (WM_CLASS) is the application's name, which the menu entry
    // names as its StartupWMClass.
    QGuiApplication::setDesktopFileName(TUCKBOOK_APP_ID);
    QCoreApplication::setApplicationName(TUCKBOOK_APP_ID);
    if (QApplication::style()->objectName() != "tuckbook-no-tooltip-delay") {
        QApplication::setStyle(new NoTooltipDelayStyle);  // the application takes ownership
    }
    // The 4.2 pixels per point of the window texts are applied where fonts are made (ui::qt_font), so
    // sizes given in pixels stay unscaled.
}
