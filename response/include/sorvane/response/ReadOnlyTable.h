// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include <QStringList>

class QTableWidget;
class QWidget;

namespace sorvane::response {

// A table of figures the user reads but does not edit: headed columns of
// equal width, no row numbers, whole rows selected, and Tab left to the
// window's focus chain (the arrow keys move inside), so that a keyboard user
// is never held in it.
QTableWidget* MakeReadOnlyTable(const char* name, const QString& accessibleName,
                                const QStringList& headers, QWidget* parent);

} // namespace sorvane::response
