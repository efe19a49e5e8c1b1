// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include <QProxyStyle>

namespace sorvane::platform {

// Qt's menu bar shows only the picture of an item that has one; this style
// shows the picture and the caption side by side, picture first, leaving
// everything else to the application's style.
class MenuBarStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;

private:
    static constexpr int kSpacing = 4;
};

} // namespace sorvane::platform
