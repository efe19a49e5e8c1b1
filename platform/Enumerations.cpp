// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/platform/Enumerations.h"

#include <array>
#include <utility>

namespace sorvane::platform {

namespace {

// Translates the names in a design into enumerators, and enumerators into Qt's colours and cursor
// shapes. Each FromName function searches its own constant table through Lookup, which compares
// names exactly and gives nullopt for one it does not find, leaving the error to the caller.
// ToQColor answers plain colours from fixed numbers and system colours from ClassicPalette, which
// is built once from the table of roles.
template <typename Enum, std::size_t N>
std::optional<Enum> Lookup(const std::array<std::pair<std::string_view, Enum>, N>& table,
                           std::string_view name) {
    for (const auto& [key, value] : table) {
        if (key == name) {
            return value;
        }
    }
    return std::nullopt;
}

// A new colour needs a row here, a larger count and a case in ToQColor. Too small a count does not
// compile; too large a one leaves rows with an empty key, which an empty name would match.
constexpr std::array<std::pair<std::string_view, TColor>, 10> kColors = {{
    {"clNavy", clNavy},
    {"clLime", clLime},
    {"clYellow", clYellow},
    {"clAqua", clAqua},
    {"clRed", clRed},
    {"clWhite", clWhite},
    {"clWindowText", clWindowText},
    {"clBtnFace", clBtnFace},
    {"clBtnHighlight", clBtnHighlight},
    {"clBtnShadow", clBtnShadow},
}};

constexpr std::array<std::pair<std::string_view, TCursor>, 5> kCursors = {{
    {"crDefault", crDefault},
    {"crCross", crCross},
    {"crIBeam", crIBeam},
    {"crDrag", crDrag},
    {"crHelp", crHelp},
}};

constexpr std::array<std::pair<std::string_view, TFormBorderStyle>, 3> kBorderStyles = {{
    {"bsSizeable", bsSizeable},
    {"bsSingle", bsSingle},
    {"bsToolWindow", bsToolWindow},
}};

// Separate from the border styles although both use the "bs" prefix: "bsRaised" is found here, but
// as a border style it gives nullopt.
constexpr std::array<std::pair<std::string_view, TBevelStyle>, 2> kBevelStyles = {{
    {"bsLowered", bsLowered},
    {"bsRaised", bsRaised},
}};

constexpr std::array<std::pair<std::string_view, TFontCharset>, 2> kCharsets = {{
    {"DEFAULT_CHARSET", DEFAULT_CHARSET},
    {"RUSSIAN_CHARSET", RUSSIAN_CHARSET},
}};

constexpr std::array<std::pair<std::string_view, TFontStyle>, 2> kFontStyles = {{
    {"fsBold", fsBold},
    {"fsItalic", fsItalic},
}};

} // namespace

std::optional<TColor> ColorFromName(std::string_view name) {
    return Lookup(kColors, name);
}
std::optional<TCursor> CursorFromName(std::string_view name) {
    return Lookup(kCursors, name);
}
std::optional<TFormBorderStyle> BorderStyleFromName(std::string_view name) {
    return Lookup(kBorderStyles, name);
}
std::optional<TBevelStyle> BevelStyleFromName(std::string_view name) {
    return Lookup(kBevelStyles, name);
}
std::optional<TFontCharset> CharsetFromName(std::string_view name) {
    return Lookup(kCharsets, name);
}
std::optional<TFontStyle> FontStyleFromName(std::string_view name) {
    return Lookup(kFontStyles, name);
}

namespace {

// One row of the palette. The colours are 0xAARRGGBB with the opacity in the top byte: 0xff308cc6
// is opaque, 0x80000000 is black at about half opacity.
struct ClassicRole {
    QPalette::ColorRole role;
    QRgb normal; // active and inactive
    QRgb disabled;
};

// The colours the window was drawn and checked in: on Debian 12 with Qt 6.4,
// where the window's style is Fusion with its standard palette.
constexpr std::array<ClassicRole, 20> kClassicRoles = {{
    {QPalette::WindowText, 0xff000000, 0xffbebebe},
    {QPalette::Button, 0xffefefef, 0xffefefef},
    {QPalette::Light, 0xffffffff, 0xffffffff},
    {QPalette::Midlight, 0xffcacaca, 0xffcacaca},
    {QPalette::Dark, 0xff9f9f9f, 0xffbebebe},
    {QPalette::Mid, 0xffb8b8b8, 0xffb8b8b8},
    {QPalette::Text, 0xff000000, 0xffbebebe},
    {QPalette::BrightText, 0xffffffff, 0xffffffff},
    {QPalette::ButtonText, 0xff000000, 0xffbebebe},
    {QPalette::Base, 0xffffffff, 0xffefefef},
    {QPalette::Window, 0xffefefef, 0xffefefef},
    {QPalette::Shadow, 0xff767676, 0xffb1b1b1},
    {QPalette::Highlight, 0xff308cc6, 0xff919191},
    {QPalette::HighlightedText, 0xffffffff, 0xffffffff},
    {QPalette::Link, 0xff0000ff, 0xff0000ff},
    {QPalette::LinkVisited, 0xffff00ff, 0xffff00ff},
    {QPalette::AlternateBase, 0xfff7f7f7, 0xfff7f7f7},
    {QPalette::ToolTipBase, 0xffffffdc, 0xffffffdc},
    {QPalette::ToolTipText, 0xff000000, 0xff000000},
    {QPalette::PlaceholderText, 0x80000000, 0x80000000},
}};

QPalette MakeClassicPalette() {
    QPalette palette;
    for (const ClassicRole& entry : kClassicRoles) {
        // fromRgba keeps the opacity; the QColor constructor that takes a QRgb ignores it and
        // would make the placeholder text solid black.
        const QColor normal = QColor::fromRgba(entry.normal);
        palette.setColor(QPalette::Active, entry.role, normal);
        // Same colour as for Active, so a window's colours do not change when it loses the focus.
        palette.setColor(QPalette::Inactive, entry.role, normal);
        palette.setColor(QPalette::Disabled, entry.role, QColor::fromRgba(entry.disabled));
    }
    return palette;
}

} // namespace

// Built on the first call, not during static initialisation, and kept until the program ends, so
// callers may hold on to the reference.
const QPalette& ClassicPalette() {
    static const QPalette palette = MakeClassicPalette();
    return palette;
}

QColor ToQColor(TColor color) {
    switch (color) {
    case clNavy:
        return {0, 0, 128};
    case clLime:
        return {0, 255, 0};
    case clYellow:
        return {255, 255, 0};
    case clAqua:
        return {0, 255, 255};
    case clRed:
        return {255, 0, 0};
    case clWhite:
        return {255, 255, 255};
    // The system colours come from the fixed classic palette, not from the desktop's, and use its
    // active group: clBtnShadow is the Dark role, 0xff9f9f9f, which is 159 for red, green and
    // blue.
    case clWindowText:
        return ClassicPalette().color(QPalette::WindowText);
    case clBtnFace:
        return ClassicPalette().color(QPalette::Button);
    case clBtnHighlight:
        return ClassicPalette().color(QPalette::Light);
    case clBtnShadow:
        return ClassicPalette().color(QPalette::Dark);
    }
    // Reached by a value without a case above; the result is an invalid QColor, which isValid()
    // tells apart from black.
    return {};
}

Qt::CursorShape ToQtCursor(TCursor cursor) {
    switch (cursor) {
    case crDefault:
        return Qt::ArrowCursor;
    case crCross:
        return Qt::CrossCursor;
    case crIBeam:
        return Qt::IBeamCursor;
    case crDrag:
        return Qt::DragMoveCursor;
    case crHelp:
        return Qt::WhatsThisCursor;
    }
    // A value without a case gets the same arrow as crDefault, so callers always receive a usable
    // shape.
    return Qt::ArrowCursor;
}

} // namespace sorvane::platform
