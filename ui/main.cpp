// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/ui/Program.h"

#include <sorvane/VersionInfo.h>

#include <QString>

int main() {
    constexpr auto version = sorvane::VersionInfo::version;
    return sorvane::ui::RunProgram(
        QString::fromLatin1(version.data(), static_cast<qsizetype>(version.size())));
}
