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
    // System colours: they follow the palette of the running style.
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

QColor ToQColor(TColor color, const QPalette& palette);
Qt::CursorShape ToQtCursor(TCursor cursor);

} // namespace sorvane::platform
