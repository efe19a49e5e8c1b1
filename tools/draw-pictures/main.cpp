// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
// sorvane-draw-pictures OUTPUT-DIRECTORY
//
// Draws every picture the program ships and writes them into the directory:
// the schematic, the three menu pictures and the icon as Windows bitmaps, the
// icon as a Windows icon file and as PNG files for the desktop's icon theme.
// The shipped copies in resources/images are this program's output; the
// build target update-pictures rewrites them.

#include <QImage>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BitmapFile.h"
#include "Canvas.h"
#include "SchematicDrawing.h"
#include "SmallPictures.h"

namespace {

using sorvane::pictures::BitmapFile;
using sorvane::pictures::Canvas;

void writeBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

// Each pixel becomes a scale × scale block, so the larger icons keep the
// crisp pixels of the 32 × 32 drawing.
void writePng(const std::filesystem::path& path, const Canvas& canvas, int scale) {
    QImage image(canvas.width() * scale, canvas.height() * scale, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const auto colour = canvas.colourAt(x / scale, y / scale);
            image.setPixel(x, y, qRgb(colour.red, colour.green, colour.blue));
        }
    }
    if (!image.save(QString::fromStdString(path.string()), "PNG")) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

// The icon for installing the web page, whose launcher may cut it to any
// shape: the drawing, 9 × 9 per pixel (288 px), in the middle of 512 px of
// its own corner colour, so that even its corners lie inside the circle of
// 40 % of the width that every launcher's shape keeps (203.6 px < 204.8 px).
void writeMaskablePng(const std::filesystem::path& path, const Canvas& canvas) {
    constexpr int kSize = 512;
    constexpr int kScale = 9;
    const int offset = (kSize - canvas.width() * kScale) / 2;
    const auto corner = canvas.colourAt(0, 0);
    QImage image(kSize, kSize, QImage::Format_RGB32);
    image.fill(qRgb(corner.red, corner.green, corner.blue));
    for (int y = 0; y < canvas.height() * kScale; ++y) {
        for (int x = 0; x < canvas.width() * kScale; ++x) {
            const auto colour = canvas.colourAt(x / kScale, y / kScale);
            image.setPixel(offset + x, offset + y, qRgb(colour.red, colour.green, colour.blue));
        }
    }
    if (!image.save(QString::fromStdString(path.string()), "PNG")) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT-DIRECTORY\n", argv[0]);
        return 2;
    }
    try {
        const std::filesystem::path out(argv[1]);
        std::filesystem::create_directories(out);
        using sorvane::pictures::SchematicDrawing;
        using sorvane::pictures::SmallPictures;
        writeBytes(out / "schematic.bmp", BitmapFile::bmp(SchematicDrawing::draw(), 8));
        writeBytes(out / "calculate.bmp", BitmapFile::bmp(SmallPictures::lightBulb(), 4));
        writeBytes(out / "exit.bmp", BitmapFile::bmp(SmallPictures::openDoor(), 4));
        writeBytes(out / "about.bmp", BitmapFile::bmp(SmallPictures::questionMark(), 4));
        const Canvas icon = SmallPictures::icon();
        writeBytes(out / "icon.bmp", BitmapFile::bmp(icon, 4));
        writeBytes(out / "sorvane.ico", BitmapFile::ico(icon));
        writePng(out / "sorvane.png", icon, 1);
        writePng(out / "sorvane-64.png", icon, 2);
        writePng(out / "sorvane-128.png", icon, 4);
        writePng(out / "sorvane-192.png", icon, 6);
        writePng(out / "sorvane-512.png", icon, 16);
        writeMaskablePng(out / "sorvane-maskable-512.png", icon);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.what());
        return 1;
    }
    return 0;
}
