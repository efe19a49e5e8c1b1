// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "ui/Program.h"

#include "core/Exception.h"
#include "platform/ErrorBox.h"
#include "platform/TApplication.h"
#include "ui/SorvaneUnit1.h"

namespace ui {

int RunProgram(const QString& version) {
    const QString kTitle = QString::fromLatin1(kApplicationTitle);
    platform::TApplication application;
    try {
        application.Initialize();
        application.SetVersion(version);
        application.SetHelpFile(kTitle);
        application.SetTitle(kTitle);
        application.CreateForm(Sorvane);
        application.Run();
    } catch (const core::Exception& error) {
        platform::ShowErrorBox(error);
    } catch (...) {
        platform::ShowErrorBox(core::Exception(std::string()));
    }
    Sorvane = nullptr;
    return 0;
}

} // namespace ui
