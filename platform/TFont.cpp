// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/platform/TFont.h"

#include <QFontDatabase>
#include <QStringList>

namespace sorvane::platform {

namespace {

// A family that is not installed Qt first looks up through fontconfig's whole
// fallback list for it (FcFontSort), and only then tries the substitutes,
// ending on the same face: 1.4 million instructions per family and style, a
// fifth of Sorvane's start-up beyond a bare Qt window's. Naming the installed
// substitute at once skips that; an installed face is still used as named.
QString InstalledFamily(const QString& name) {
    static const QStringList installed = QFontDatabase::families();
    if (installed.contains(name, Qt::CaseInsensitive)) {
        return name;
    }
    for (const QString& substitute : QFont::substitutes(name)) {
        if (installed.contains(substitute, Qt::CaseInsensitive)) {
            return substitute;
        }
    }
    return name;
}

} // namespace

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
    QFont font(InstalledFamily(name_));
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
