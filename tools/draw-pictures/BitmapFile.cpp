// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "BitmapFile.h"

#include <stdexcept>

namespace sorvane::pictures {
namespace {

// Turns a Canvas into the bytes of a BMP or ICO file, every number written low byte first. Both
// public methods build the shared part with dib (header, colour table, pixel rows) and then put
// their own file header in front, because that header states the size of the body. The canvas must
// have exactly as many palette entries as the chosen depth can address, otherwise dib throws
// before anything is written.
void put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFFU));
    out.push_back(static_cast<std::uint8_t>((value >> 8U) & 0xFFU));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    put16(out, value & 0xFFFFU);
    put16(out, value >> 16U);
}

// Rows are padded to whole groups of four bytes. At 4 bits, 16 pixels take 64 bits, so 8 bytes; 17
// pixels take 68 bits and round up to 12.
std::uint32_t rowBytes(int width, int bitsPerPixel) {
    const auto bits = static_cast<std::uint32_t>(width) * static_cast<std::uint32_t>(bitsPerPixel);
    return (bits + 31U) / 32U * 4U;
}

// BITMAPINFOHEADER, colour table and pixel rows, bottom row first; an icon
// image also carries its transparency mask and states twice its height.
std::vector<std::uint8_t> dib(const Canvas& canvas, int bitsPerPixel, bool withMask) {
    if (bitsPerPixel != 4 && bitsPerPixel != 8) {
        throw std::invalid_argument("only 4- and 8-bit bitmaps are written");
    }
    // The depth check above keeps this to 16 or 256. With a palette of that exact size, each index
    // in the canvas fits its 4 or 8 bits.
    const std::uint32_t colours = 1U << static_cast<unsigned>(bitsPerPixel);
    if (canvas.palette().size() != colours) {
        throw std::invalid_argument("palette size does not match the colour depth");
    }
    const std::uint32_t stride = rowBytes(canvas.width(), bitsPerPixel);
    const std::uint32_t maskStride = withMask ? rowBytes(canvas.width(), 1) : 0U;
    const auto height = static_cast<std::uint32_t>(canvas.height());

    std::vector<std::uint8_t> out;
    put32(out, 40);
    put32(out, static_cast<std::uint32_t>(canvas.width()));
    put32(out, withMask ? height * 2U : height);
    put16(out, 1);
    put16(out, static_cast<std::uint32_t>(bitsPerPixel));
    put32(out, 0); // BI_RGB
    // The mask counts as image data: a 32 by 32 icon has 16 + 4 bytes per row, giving 640.
    put32(out, (stride + maskStride) * height);
    put32(out, withMask ? 0U : 3780U); // 96 pixels per inch
    put32(out, withMask ? 0U : 3780U);
    put32(out, withMask ? 0U : colours);
    put32(out, 0);
    for (const Rgb& colour : canvas.palette()) {
        // The table stores blue first, then green, red and a zero byte, so {128, 0, 0} becomes 0,
        // 0, 128, 0.
        out.push_back(colour.blue);
        out.push_back(colour.green);
        out.push_back(colour.red);
        out.push_back(0);
    }
    for (int y = canvas.height() - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(stride, 0);
        for (int x = 0; x < canvas.width(); ++x) {
            const std::uint8_t index = canvas.at(x, y);
            if (bitsPerPixel == 8) {
                row[static_cast<std::size_t>(x)] = index;
            } else {
                // The left pixel of a pair goes in the high half of the byte: indices 3 and 10
                // give 0x3A. The OR relies on the row starting as zeros.
                const auto shift = (x % 2 == 0) ? 4U : 0U;
                row[static_cast<std::size_t>(x / 2)] |= static_cast<std::uint8_t>(index << shift);
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    // Zero mask bits make every icon pixel opaque. Without a mask the stride is 0 and nothing is
    // added.
    out.insert(out.end(), static_cast<std::size_t>(maskStride) * height, 0);
    return out;
}

} // namespace

std::vector<std::uint8_t> BitmapFile::bmp(const Canvas& canvas, int bitsPerPixel) {
    const std::vector<std::uint8_t> body = dib(canvas, bitsPerPixel, false);
    const std::uint32_t colours = 1U << static_cast<unsigned>(bitsPerPixel);
    std::vector<std::uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    put32(out, static_cast<std::uint32_t>(14 + body.size()));
    put32(out, 0);
    // Offset of the first pixel row, past both headers and the colour table: 118 at 4 bits, 1078
    // at 8.
    put32(out, 14 + 40 + colours * 4U);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

std::vector<std::uint8_t> BitmapFile::ico(const Canvas& canvas) {
    // The directory entry holds each dimension in a single byte.
    if (canvas.width() > 255 || canvas.height() > 255) {
        throw std::invalid_argument("icon too large for a 4-bit image entry");
    }
    const std::vector<std::uint8_t> body = dib(canvas, 4, true);
    std::vector<std::uint8_t> out;
    put16(out, 0);
    put16(out, 1); // an icon
    put16(out, 1); // one image
    out.push_back(static_cast<std::uint8_t>(canvas.width()));
    out.push_back(static_cast<std::uint8_t>(canvas.height()));
    out.push_back(16);
    out.push_back(0);
    put16(out, 1); // planes
    put16(out, 4); // bits per pixel
    put32(out, static_cast<std::uint32_t>(body.size()));
    // The image starts at byte 22, after the 6-byte file header and its one 16-byte entry.
    put32(out, 6 + 16);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

} // namespace sorvane::pictures
