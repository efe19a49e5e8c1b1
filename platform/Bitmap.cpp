// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "Bitmap.h"

#include <QImageReader>

namespace sorvane::platform {

// Naming the format and forbidding detection keeps QImageReader from asking
// every image-format plugin whether it knows the file, which loads them all.
QImage ReadBitmap(const QString& source) {
    QImageReader reader(source, "bmp");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

} // namespace sorvane::platform
