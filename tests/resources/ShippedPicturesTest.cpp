// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
// What the shipped pictures must be, read from the committed files: the
// stored formats the window and Windows expect, and the content the window's
// description asks for.

#include <gtest/gtest.h>

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path shippedImages = SORVANE_SHIPPED_IMAGES;

std::vector<std::uint8_t> bytes(const std::string& name) {
    std::ifstream in(shippedImages / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t le(const std::vector<std::uint8_t>& data, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = (value << 8U) | data.at(at + static_cast<std::size_t>(i));
    }
    return value;
}

// Test names from file names: "schematic.bmp" gives "schematic".
std::string stem(const char* file) {
    return fs::path(file).stem().string();
}

QImage picture(const std::string& name) {
    QImage image(QString::fromStdString((shippedImages / name).string()));
    return image.convertToFormat(QImage::Format_RGB32);
}

std::set<QRgb> colours(const QImage& image) {
    std::set<QRgb> used;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            used.insert(image.pixel(x, y) | 0xFF000000U);
        }
    }
    return used;
}

constexpr QRgb white = 0xFFFFFFFFU;
constexpr QRgb black = 0xFF000000U;
constexpr QRgb red = 0xFFFF0000U;
constexpr QRgb blue = 0xFF0000FFU;
constexpr QRgb lime = 0xFF00FF00U;
constexpr QRgb yellow = 0xFFFFFF00U;

struct StoredFormat {
    const char* file;
    int width;
    int height;
    int bitsPerPixel;
};

void PrintTo(const StoredFormat& format, std::ostream* out) {
    *out << format.file;
}

class ShippedBitmapFormat : public ::testing::TestWithParam<StoredFormat> {};

// Uncompressed, bottom-up, with a full colour table for its depth: the
// schematic a 256-colour bitmap, the icon 16 colours.
TEST_P(ShippedBitmapFormat, HasItsSizeDepthAndFullPalette) {
    const StoredFormat expected = GetParam();
    const std::vector<std::uint8_t> data = bytes(expected.file);
    ASSERT_GE(data.size(), 54U);
    EXPECT_EQ(data[0], 'B');
    EXPECT_EQ(data[1], 'M');
    EXPECT_EQ(le(data, 2, 4), data.size());
    EXPECT_EQ(le(data, 14, 4), 40U) << "BITMAPINFOHEADER";
    EXPECT_EQ(le(data, 18, 4), static_cast<std::uint32_t>(expected.width));
    EXPECT_EQ(le(data, 22, 4), static_cast<std::uint32_t>(expected.height));
    EXPECT_EQ(le(data, 28, 2), static_cast<std::uint32_t>(expected.bitsPerPixel));
    EXPECT_EQ(le(data, 30, 4), 0U) << "uncompressed";
    const std::uint32_t paletteEntries = le(data, 46, 4);
    const std::uint32_t full = 1U << static_cast<unsigned>(expected.bitsPerPixel);
    EXPECT_TRUE(paletteEntries == full || paletteEntries == 0U) << paletteEntries;
    EXPECT_EQ(le(data, 10, 4), 14U + 40U + full * 4U) << "pixels follow the colour table";
}

INSTANTIATE_TEST_SUITE_P(Pictures, ShippedBitmapFormat,
                         ::testing::Values(StoredFormat{"schematic.bmp", 251, 193, 8},
                                           StoredFormat{"calculate.bmp", 16, 16, 4},
                                           StoredFormat{"exit.bmp", 16, 16, 4},
                                           StoredFormat{"about.bmp", 16, 16, 4},
                                           StoredFormat{"icon.bmp", 32, 32, 4}),
                         [](const auto& row) { return stem(row.param.file); });

// The Windows icon file carries the very picture of icon.bmp: same colour
// table, same pixel rows, and an all-opaque mask.
TEST(ShippedIcon, WindowsIconFileHoldsTheIconBitmap) {
    const std::vector<std::uint8_t> ico = bytes("sorvane.ico");
    const std::vector<std::uint8_t> bmp = bytes("icon.bmp");
    ASSERT_GE(ico.size(), 22U);
    EXPECT_EQ(le(ico, 0, 2), 0U);
    EXPECT_EQ(le(ico, 2, 2), 1U) << "an icon, not a cursor";
    ASSERT_EQ(le(ico, 4, 2), 1U);
    EXPECT_EQ(ico[6], 32);
    EXPECT_EQ(ico[7], 32);
    EXPECT_EQ(le(ico, 12, 2), 4U);
    const std::uint32_t offset = le(ico, 18, 4);
    ASSERT_EQ(offset + le(ico, 14, 4), ico.size());
    EXPECT_EQ(le(ico, offset + 8, 4), 64U) << "colour rows and mask rows";
    const std::size_t paletteAndPixels = 16 * 4 + 16 * 32;
    ASSERT_EQ(ico.size(), offset + 40 + paletteAndPixels + 4 * 32);
    EXPECT_TRUE(std::equal(bmp.begin() + 54, bmp.end(), ico.begin() + offset + 40));
    EXPECT_TRUE(std::all_of(ico.end() - 4 * 32, ico.end(), [](std::uint8_t b) { return b == 0; }));
}

// White ground, black lines, red words, blue clefs and nothing else.
TEST(ShippedSchematic, UsesOnlyTheFourColoursOfTheDrawing) {
    EXPECT_EQ(colours(picture("schematic.bmp")), (std::set<QRgb>{white, black, red, blue}));
}

// "Input" stands at the left edge and "Output" at the right, each written
// upwards (taller than wide); there is no red anywhere else.
TEST(ShippedSchematic, RedWordsStandUprightAtTheTwoEdges) {
    const QImage image = picture("schematic.bmp");
    QRect left;
    QRect right;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if ((image.pixel(x, y) | 0xFF000000U) != red) {
                continue;
            }
            if (x < 12) {
                left |= QRect(x, y, 1, 1);
            } else if (x >= image.width() - 12) {
                right |= QRect(x, y, 1, 1);
            } else {
                ADD_FAILURE() << "red at " << x << "," << y;
            }
        }
    }
    ASSERT_FALSE(left.isNull());
    ASSERT_FALSE(right.isNull());
    EXPECT_GT(left.height(), 2 * left.width());
    EXPECT_GT(right.height(), 2 * right.width());
    EXPECT_GT(right.height(), left.height()) << "\"Output\" is the longer word";
}

// A treble clef beside the treble branch at a fifth of the width, a bass
// clef beside the bass branch in the middle.
TEST(ShippedSchematic, BlueClefsStandBesideTheTwoBranches) {
    const QImage image = picture("schematic.bmp");
    int trebleSide = 0;
    int bassSide = 0;
    int elsewhere = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if ((image.pixel(x, y) | 0xFF000000U) != blue) {
                continue;
            }
            if (x >= 12 && x < image.width() / 5) {
                ++trebleSide;
            } else if (x >= image.width() * 3 / 10 && x < image.width() / 2) {
                ++bassSide;
            } else {
                ++elsewhere;
            }
        }
    }
    EXPECT_GT(trebleSide, 100);
    EXPECT_GT(bassSide, 100);
    EXPECT_EQ(elsewhere, 0);
}

// A blue square crossed from the lower-left to the upper-right corner by a
// green diagonal; red clefs on both sides of it and none on it.
TEST(ShippedIcon, BlueSquareGreenDiagonalRedClefsOnEitherSide) {
    const QImage image = picture("icon.bmp");
    ASSERT_EQ(image.size(), QSize(32, 32));
    EXPECT_EQ(colours(image), (std::set<QRgb>{blue, lime, red}));
    EXPECT_EQ(image.pixel(0, 0) | 0xFF000000U, blue);
    EXPECT_EQ(image.pixel(31, 31) | 0xFF000000U, blue);
    int upperLeftRed = 0;
    int lowerRightRed = 0;
    for (int y = 0; y < 32; ++y) {
        EXPECT_EQ(image.pixel(31 - y, y) | 0xFF000000U, lime) << "diagonal at row " << y;
        for (int x = 0; x < 32; ++x) {
            if ((image.pixel(x, y) | 0xFF000000U) == red) {
                EXPECT_NE(x + y, 31) << "red on the diagonal at " << x << "," << y;
                (x + y < 31 ? upperLeftRed : lowerRightRed) += 1;
            }
        }
    }
    EXPECT_GT(upperLeftRed, 40) << "treble clef";
    EXPECT_GT(lowerRightRed, 20) << "bass clef";
}

struct MenuPicture {
    const char* file;
    std::vector<QRgb> mainColours;
};

void PrintTo(const MenuPicture& picture, std::ostream* out) {
    *out << picture.file;
}

class ShippedMenuPicture : public ::testing::TestWithParam<MenuPicture> {};

// The lower-left pixel gives the background colour that the menu shows as
// transparent. It must only fill the surroundings: background colour inside
// the drawing, cut off from the edge, would show a hole there.
TEST_P(ShippedMenuPicture, BackgroundOnlySurroundsTheDrawing) {
    const QImage image = picture(GetParam().file);
    ASSERT_EQ(image.size(), QSize(16, 16));
    const QRgb background = image.pixel(0, 15);
    std::vector<bool> reached(16 * 16, false);
    std::vector<QPoint> pending;
    for (int i = 0; i < 16; ++i) {
        for (const QPoint edge : {QPoint(i, 0), QPoint(i, 15), QPoint(0, i), QPoint(15, i)}) {
            pending.push_back(edge);
        }
    }
    while (!pending.empty()) {
        const QPoint p = pending.back();
        pending.pop_back();
        if (p.x() < 0 || p.y() < 0 || p.x() > 15 || p.y() > 15 ||
            reached[static_cast<std::size_t>(p.y() * 16 + p.x())] || image.pixel(p) != background) {
            continue;
        }
        reached[static_cast<std::size_t>(p.y() * 16 + p.x())] = true;
        for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
            pending.push_back(p + step);
        }
    }
    int drawing = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const bool isBackground = image.pixel(x, y) == background;
            EXPECT_EQ(isBackground, reached[static_cast<std::size_t>(y * 16 + x)])
                << "enclosed background at " << x << "," << y;
            drawing += isBackground ? 0 : 1;
        }
    }
    EXPECT_GT(drawing, 16 * 16 / 4) << "the drawing fills a good part of the square";
    const std::set<QRgb> used = colours(image);
    for (const QRgb colour : GetParam().mainColours) {
        EXPECT_TRUE(used.contains(colour)) << std::hex << colour;
    }
}

INSTANTIATE_TEST_SUITE_P(Menu, ShippedMenuPicture,
                         ::testing::Values(MenuPicture{"calculate.bmp", {yellow, black}},
                                           MenuPicture{"exit.bmp", {black}},
                                           MenuPicture{"about.bmp", {yellow, red}}),
                         [](const auto& row) { return stem(row.param.file); });

} // namespace
