#pragma once

#include <QColor>
#include <QPalette>
#include <Qt>

#include <optional>
#include <string_view>

namespace platform {

// The enumerated settings a stored design may name. The names are the ones the
// design file uses, so that a design reads the same as the code that
// interprets it.

enum TColor {
    clBlack,
    clMaroon,
    clGreen,
    clNavy,
    clPurple,
    clTeal,
    clGray,
    clSilver,
    clRed,
    clLime,
    clYellow,
    clBlue,
    clFuchsia,
    clAqua,
    clWhite,
    // System colours: they follow the palette of the running style.
    clWindowText,
    clBtnFace,
    clBtnHighlight,
    clBtnShadow,
    clWindow,
};

enum TCursor {
    crDefault,
    crArrow,
    crCross,
    crIBeam,
    crDrag,
    crHelp,
    crHandPoint,
};

enum TFormBorderStyle {
    bsNone,
    bsSingle,
    bsSizeable,
    bsDialog,
    bsToolWindow,
    bsSizeToolWin,
};

enum TBevelStyle {
    bsLowered,
    bsRaised,
};

// Kept for fidelity of the design only: Qt draws Unicode text, so the
// character set of a font never changes which glyphs appear.
enum TFontCharset {
    DEFAULT_CHARSET,
    ANSI_CHARSET,
    RUSSIAN_CHARSET,
};

enum TFontStyle {
    fsBold,
    fsItalic,
    fsUnderline,
    fsStrikeOut,
};

std::optional<TColor> ColorFromName(std::string_view name);
std::optional<TCursor> CursorFromName(std::string_view name);
std::optional<TFormBorderStyle> BorderStyleFromName(std::string_view name);
std::optional<TBevelStyle> BevelStyleFromName(std::string_view name);
std::optional<TFontCharset> CharsetFromName(std::string_view name);
std::optional<TFontStyle> FontStyleFromName(std::string_view name);

QColor ToQColor(TColor color, const QPalette& palette);
Qt::CursorShape ToQtCursor(TCursor cursor);

} // namespace platform
