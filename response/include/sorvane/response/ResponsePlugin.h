// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include "sorvane/ui/ResponseHost.h"

#include <QObject>

namespace sorvane::response {

// The module's entry point, found by QPluginLoader in libsorvane-response.so.
class ResponsePlugin : public QObject, public ui::ResponseModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID SORVANE_RESPONSE_MODULE_IID)
    Q_INTERFACES(sorvane::ui::ResponseModule)

public:
    QWidget* OpenWindow(ui::ResponseHost& host) override;
};

} // namespace sorvane::response
