// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include <QByteArray>
#include <QString>

namespace sorvane::platform {

// Guards the construction of the Qt application. Qt ends a program whose
// window platform cannot start (no X server at DISPLAY, an unknown
// QT_QPA_PLATFORM) with qFatal, that is an abort, a core dump and advice to
// reinstall. While a guard exists, that fatal message instead ends the program
// with one line naming the display that could not be opened and status 1.
//
// Checking up front (a trial connection to the X server) would double the
// connection work of every start; the guard costs nothing when the platform
// starts. The warnings Qt gives while it tries are held back: on failure they
// would only repeat the line in Qt's words, on success they are passed on as
// the guard ends. So is what the platform libraries write to the standard
// error themselves (libwayland-client does, when a list of platforms tries
// Wayland first): it is passed on when the platform starts and dropped when
// none can.
class PlatformStartGuard {
public:
    PlatformStartGuard();
    ~PlatformStartGuard();
    PlatformStartGuard(const PlatformStartGuard&) = delete;
    PlatformStartGuard& operator=(const PlatformStartGuard&) = delete;

    // The line for a platform that could not start, from the settings Qt
    // chose it by: QT_QPA_PLATFORM (each name of a list), else the X display.
    // Control characters of the values are written as escapes.
    static QByteArray FailureLine(const QByteArray& platforms, const QByteArray& display,
                                  bool displaySet, const QByteArray& waylandDisplay,
                                  bool waylandDisplaySet);
};

} // namespace sorvane::platform
