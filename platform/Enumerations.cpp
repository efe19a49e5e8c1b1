// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/platform/Enumerations.h"

#include <array>
#include <utility>

namespace sorvane::platform {

namespace {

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

QColor ToQColor(TColor color, const QPalette& palette) {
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
    case clWindowText:
        return palette.color(QPalette::WindowText);
    case clBtnFace:
        return palette.color(QPalette::Button);
    case clBtnHighlight:
        return palette.color(QPalette::Light);
    case clBtnShadow:
        return palette.color(QPalette::Dark);
    }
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
    return Qt::ArrowCursor;
}

} // namespace sorvane::platform
