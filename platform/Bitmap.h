// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include <QImage>
#include <QString>

namespace sorvane::platform {

// Reads a picture of the design, which is always a Windows bitmap. A null
// image when it cannot be read.
QImage ReadBitmap(const QString& source);

} // namespace sorvane::platform
