// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include <cstdint>
#include <vector>

#include "Canvas.h"

namespace sorvane::pictures {

// Encodes a canvas as the bytes of a Windows bitmap or icon file. The
// encoding is written out field by field so that the files do not depend on
// any library's choice of header version, padding or palette size.
class BitmapFile {
public:
    // A bottom-up BMP with a BITMAPINFOHEADER and a full colour table
    // (16 entries for 4 bits, 256 for 8 bits).
    static std::vector<std::uint8_t> bmp(const Canvas& canvas, int bitsPerPixel);
    // An ICO file with one opaque 4-bit image.
    static std::vector<std::uint8_t> ico(const Canvas& canvas);
};

} // namespace sorvane::pictures
