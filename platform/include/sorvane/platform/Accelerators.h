// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include <QStringList>

namespace sorvane::platform {

// Marks one character of each caption of one menu level as its keyboard
// accelerator: going through the captions in order, each gets the first
// character that is a digit or a Latin letter (compared in upper case) and
// not yet taken on that level. Returns the captions in Qt's notation, with
// "&" before the marked character and any "&" of the caption itself doubled
// so that it shows as written. A caption with no free character stays
// without a mark.
QStringList WithAccelerators(const QStringList& captions);

} // namespace sorvane::platform
