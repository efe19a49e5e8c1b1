// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/response/ResponsePlugin.h"

#include "sorvane/response/ResponseWindow.h"

namespace sorvane::response {

QWidget* ResponsePlugin::OpenWindow(ui::ResponseHost& host) {
    QWidget* owner = host.OwnerWidget();
    // One window per owner: it is the owner's child, so it goes with it.
    auto* window = owner->findChild<ResponseWindow*>(QString(), Qt::FindDirectChildrenOnly);
    if (window == nullptr) {
        window = new ResponseWindow(host, owner);
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

} // namespace sorvane::response
