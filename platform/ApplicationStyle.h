// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include <QHash>
#include <QIcon>
#include <QProxyStyle>

namespace sorvane::platform {

// The application's style: the desktop's default, except that it has no
// picture for a tool bar's extension button. Qt's own one is a PNG, and
// reading it makes Qt load every image-format plugin installed; the window's
// menu bar is never too narrow for its items, so the button never shows.
//
// The pictures of a dialog's standard buttons (an error box's OK) are made
// once and handed out again: the base style reads them from their files anew
// for every box, and each new icon's pixmaps are cached under a key of their
// own.
class ApplicationStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option,
                       const QWidget* widget) const override;

private:
    mutable QHash<int, QIcon> dialogButtonIcons_;
};

} // namespace sorvane::platform
