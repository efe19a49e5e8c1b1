// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include <QProxyStyle>

namespace sorvane::platform {

// The application's style: the desktop's default, except that it has no
// picture for a tool bar's extension button. Qt's own one is a PNG, and
// reading it makes Qt load every image-format plugin installed; the window's
// menu bar is never too narrow for its items, so the button never shows.
class ApplicationStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option,
                       const QWidget* widget) const override;
};

} // namespace sorvane::platform
