// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "ApplicationStyle.h"

namespace sorvane::platform {

namespace {

bool IsDialogButtonIcon(QStyle::StandardPixmap icon) {
    return (icon >= QStyle::SP_DialogOkButton && icon <= QStyle::SP_DialogNoButton) ||
           (icon >= QStyle::SP_DialogYesToAllButton && icon <= QStyle::SP_DialogIgnoreButton);
}

} // namespace

QIcon ApplicationStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option,
                                     const QWidget* widget) const {
    if (standardIcon == SP_ToolBarHorizontalExtensionButton ||
        standardIcon == SP_ToolBarVerticalExtensionButton) {
        return QIcon();
    }
    // A button box asks without an option; the picture then depends on the
    // style and its theme only, which this style keeps for its lifetime.
    if (IsDialogButtonIcon(standardIcon) && option == nullptr) {
        auto cached = dialogButtonIcons_.constFind(standardIcon);
        if (cached == dialogButtonIcons_.constEnd()) {
            cached = dialogButtonIcons_.insert(
                standardIcon, QProxyStyle::standardIcon(standardIcon, option, widget));
        }
        return *cached;
    }
    return QProxyStyle::standardIcon(standardIcon, option, widget);
}

} // namespace sorvane::platform
