// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/platform/TFont.h"

namespace sorvane::platform {

void TFont::SetProperty(std::string_view member, const DesignProperty& property) {
    if (member == "Name") {
        name_ = property.AsString();
    } else if (member == "Height") {
        height_ = property.AsInt();
        if (height_ >= 0) {
            property.RejectValue();
        }
    } else if (member == "Color") {
        color_ = property.AsEnum(ColorFromName);
    } else if (member == "Charset") {
        charset_ = property.AsEnum(CharsetFromName);
    } else if (member == "Style") {
        bold_ = false;
        italic_ = false;
        for (const auto& name : property.AsSet()) {
            const auto style = FontStyleFromName(name);
            if (!style) {
                property.RejectValue();
            }
            bold_ = bold_ || *style == fsBold;
            italic_ = italic_ || *style == fsItalic;
        }
    } else {
        property.RejectProperty("TFont");
    }
}

QFont TFont::ToQFont() const {
    QFont font(name_);
    font.setBold(bold_);
    font.setItalic(italic_);
    font.setPixelSize(-height_);
    // A design's captions are written for the faces it names. Without merging
    // Qt builds no list of fallback faces for each family and style, a good
    // part of what each font costs at start-up.
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

void TFont::InstallSubstitutions() {
    QFont::insertSubstitution(QStringLiteral("Times New Roman"),
                              QStringLiteral("Liberation Serif"));
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
}

} // namespace sorvane::platform
