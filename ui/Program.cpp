// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/ui/Program.h"

#include "sorvane/core/Exception.h"
#include "sorvane/platform/ErrorBox.h"
#include "sorvane/platform/TApplication.h"
#include "sorvane/ui/SorvaneUnit1.h"

namespace sorvane::ui {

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

} // namespace sorvane::ui
