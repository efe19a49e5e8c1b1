// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "ClassicLook.h"

#include "sorvane/platform/Enumerations.h"

#include <QApplication>
#include <QPointer>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

namespace sorvane::platform {

namespace {

// One instance for every designed window, living as long as the application:
// widgets do not own their style, and a window's popups and menu bar outlive
// anything the window itself would hold.
QStyle* SharedClassicStyle() {
    static QPointer<QStyle> style;
    if (style.isNull()) {
        style = CreateClassicStyle();
        style->setParent(qApp);
    }
    return style.data();
}

} // namespace

QStyle* CreateClassicStyle() {
    // Fusion is built into Qt Widgets, so it is always there.
    return QStyleFactory::create(QStringLiteral("Fusion"));
}

void GiveClassicLook(QWidget& widget) {
    widget.setStyle(SharedClassicStyle());
    widget.setPalette(ClassicPalette());
}

} // namespace sorvane::platform
