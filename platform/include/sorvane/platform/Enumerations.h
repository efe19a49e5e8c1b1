// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include <QColor>
#include <QPalette>
#include <Qt>

#include <optional>
#include <string_view>

namespace sorvane::platform {

// The enumerated settings a stored design may name. The names are the ones the
// design file uses, so that a design reads the same as the code that
// interprets it.

enum TColor {
    clNavy,
    clLime,
    clYellow,
    clAqua,
    clRed,
    clWhite,
    // System colours: at their classic values (ClassicPalette), whatever
    // style or colour scheme the desktop imposes, so that a design's
    // colours keep their contrast with them.
    clWindowText,
    clBtnFace,
    clBtnHighlight,
    clBtnShadow,
};

enum TCursor {
    crDefault,
    crCross,
    crIBeam,
    crDrag,
    crHelp,
};

enum TFormBorderStyle {
    bsSizeable,
    bsSingle,
    bsToolWindow,
};

enum TBevelStyle {
    bsLowered,
    bsRaised,
};

// Kept for fidelity of the design only: Qt draws Unicode text, so the
// character set of a font never changes which glyphs appear.
enum TFontCharset {
    DEFAULT_CHARSET,
    RUSSIAN_CHARSET,
};

enum TFontStyle {
    fsBold,
    fsItalic,
};

std::optional<TColor> ColorFromName(std::string_view name);
std::optional<TCursor> CursorFromName(std::string_view name);
std::optional<TFormBorderStyle> BorderStyleFromName(std::string_view name);
std::optional<TBevelStyle> BevelStyleFromName(std::string_view name);
std::optional<TFontCharset> CharsetFromName(std::string_view name);
std::optional<TFontStyle> FontStyleFromName(std::string_view name);

// The palette of a window built from a design, and the values of its system
// colours: the one the designs were drawn in, not the desktop's. Under a dark
// colour scheme the desktop's window text is near-white, which the designed
// yellow and aqua grounds would make unreadable.
const QPalette& ClassicPalette();
QColor ToQColor(TColor color);
Qt::CursorShape ToQtCursor(TCursor cursor);

} // namespace sorvane::platform
