// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "ui/Program.h"

#include "core/Exception.h"
#include "platform/ErrorBox.h"
#include "platform/TApplication.h"
#include "ui/SorvaneUnit1.h"

namespace ui {

namespace {

const QString kTitle = QStringLiteral("Calculation of the block of the timbre");

} // namespace

int RunProgram(const QString& version) {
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
