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
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.what());
        return 1;
    }
    return 0;
}
