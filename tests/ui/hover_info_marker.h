// Rests the pointer on a window's one info marker, as the tooltip tests do.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLabel>

#include "ui/window.h"

struct HoveredMarker {
    QLabel* marker = nullptr;
    QLabel* label = nullptr;     // the text beside it
    QWidget* tooltip = nullptr;  // the tooltip shown, if one is
};

inline HoveredMarker hover_info_marker(ui::Window& window) {
    HoveredMarker hovered;
    for (auto* candidate : window.dialog()->findChildren<QLabel*>()) {
        (candidate->toolTip().isEmpty() ? hovered.label : hovered.marker) = candidate;
    }
    if (hovered.marker == nullptr) {
        return hovered;
    }
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(hovered.marker, &enter);
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->inherits("QTipLabel") && widget->isVisible()) {
            hovered.tooltip = widget;
        }
    }
    return hovered;
}
