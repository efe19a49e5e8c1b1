#include "platform/Enumerations.h"

#include <array>
#include <utility>

namespace platform {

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

constexpr std::array<std::pair<std::string_view, TColor>, 20> kColors = {{
    {"clBlack", clBlack},
    {"clMaroon", clMaroon},
    {"clGreen", clGreen},
    {"clNavy", clNavy},
    {"clPurple", clPurple},
    {"clTeal", clTeal},
    {"clGray", clGray},
    {"clSilver", clSilver},
    {"clRed", clRed},
    {"clLime", clLime},
    {"clYellow", clYellow},
    {"clBlue", clBlue},
    {"clFuchsia", clFuchsia},
    {"clAqua", clAqua},
    {"clWhite", clWhite},
    {"clWindowText", clWindowText},
    {"clBtnFace", clBtnFace},
    {"clBtnHighlight", clBtnHighlight},
    {"clBtnShadow", clBtnShadow},
    {"clWindow", clWindow},
}};

constexpr std::array<std::pair<std::string_view, TCursor>, 7> kCursors = {{
    {"crDefault", crDefault},
    {"crArrow", crArrow},
    {"crCross", crCross},
    {"crIBeam", crIBeam},
    {"crDrag", crDrag},
    {"crHelp", crHelp},
    {"crHandPoint", crHandPoint},
}};

constexpr std::array<std::pair<std::string_view, TFormBorderStyle>, 6> kBorderStyles = {{
    {"bsNone", bsNone},
    {"bsSingle", bsSingle},
    {"bsSizeable", bsSizeable},
    {"bsDialog", bsDialog},
    {"bsToolWindow", bsToolWindow},
    {"bsSizeToolWin", bsSizeToolWin},
}};

constexpr std::array<std::pair<std::string_view, TBevelStyle>, 2> kBevelStyles = {{
    {"bsLowered", bsLowered},
    {"bsRaised", bsRaised},
}};

constexpr std::array<std::pair<std::string_view, TFontCharset>, 3> kCharsets = {{
    {"DEFAULT_CHARSET", DEFAULT_CHARSET},
    {"ANSI_CHARSET", ANSI_CHARSET},
    {"RUSSIAN_CHARSET", RUSSIAN_CHARSET},
}};

constexpr std::array<std::pair<std::string_view, TFontStyle>, 4> kFontStyles = {{
    {"fsBold", fsBold},
    {"fsItalic", fsItalic},
    {"fsUnderline", fsUnderline},
    {"fsStrikeOut", fsStrikeOut},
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
    case clBlack:
        return {0, 0, 0};
    case clMaroon:
        return {128, 0, 0};
    case clGreen:
        return {0, 128, 0};
    case clNavy:
        return {0, 0, 128};
    case clPurple:
        return {128, 0, 128};
    case clTeal:
        return {0, 128, 128};
    case clGray:
        return {128, 128, 128};
    case clSilver:
        return {192, 192, 192};
    case clRed:
        return {255, 0, 0};
    case clLime:
        return {0, 255, 0};
    case clYellow:
        return {255, 255, 0};
    case clBlue:
        return {0, 0, 255};
    case clFuchsia:
        return {255, 0, 255};
    case clAqua:
        return {0, 255, 255};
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
    case clWindow:
        return palette.color(QPalette::Base);
    }
    return {};
}

Qt::CursorShape ToQtCursor(TCursor cursor) {
    switch (cursor) {
    case crDefault:
    case crArrow:
        return Qt::ArrowCursor;
    case crCross:
        return Qt::CrossCursor;
    case crIBeam:
        return Qt::IBeamCursor;
    case crDrag:
        return Qt::DragMoveCursor;
    case crHelp:
        return Qt::WhatsThisCursor;
    case crHandPoint:
        return Qt::PointingHandCursor;
    }
    return Qt::ArrowCursor;
}

} // namespace platform
