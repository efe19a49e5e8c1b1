// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

// Contrast as the Web Content Accessibility Guidelines 2 define it (relative
// luminance of sRGB, (L1 + 0.05) / (L2 + 0.05)), and what rendered pixels
// show of it.

#include <QColor>
#include <QHash>
#include <QImage>

#include <algorithm>
#include <cmath>

inline double RelativeLuminance(const QColor& color) {
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) +
           0.0722 * linear(color.blueF());
}

inline double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The background of a picture: its most common colour.
inline QRgb MostCommonColor(const QImage& image) {
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            ++counts[image.pixel(x, y) | 0xff000000u];
        }
    }
    QRgb most = 0;
    int mostCount = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > mostCount) {
            most = it.key();
            mostCount = it.value();
        }
    }
    return most;
}

// The highest contrast any pixel has against the background.
inline double BestContrast(const QImage& image) {
    const QColor background(MostCommonColor(image));
    double best = 1.0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            best = std::max(best, ContrastRatio(QColor(image.pixel(x, y)), background));
        }
    }
    return best;
}

// The ink of the column within `radius` rows of row `y` on a white
// background: each pixel's darkness (0 white, 1 black) summed, a line's
// thickness in pixels however its edges are smoothed.
inline double Ink(const QImage& image, int x, int y, int radius) {
    double ink = 0;
    for (int row = std::max(0, y - radius); row <= std::min(image.height() - 1, y + radius);
         ++row) {
        ink += 1.0 - qGray(image.pixel(x, row)) / 255.0;
    }
    return ink;
}
