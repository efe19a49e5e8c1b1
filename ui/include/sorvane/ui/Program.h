// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

class QString;

namespace sorvane::ui {

// The application's title: the caption of its error boxes, and its help file.
inline constexpr char kApplicationTitle[] = "Calculation of the block of the timbre";

// The program from start to end: initialises the application, creates the
// main window, runs the message loop until that window closes and returns
// the exit code, 0. `version` is the one the program file carries. An error escaping any of these
// steps is shown in the error box.
int RunProgram(const QString& version);

} // namespace sorvane::ui
