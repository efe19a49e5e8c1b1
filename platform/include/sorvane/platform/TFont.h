// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include "sorvane/platform/DesignProperty.h"
#include "sorvane/platform/Enumerations.h"

#include <QFont>
#include <QString>

#include <string_view>

namespace sorvane::platform {

// A font as a design states it. The height is given negative: the character
// height in pixels (the em size), without the internal leading.
class TFont {
public:
    const QString& Name() const { return name_; }
    int Height() const { return height_; }
    TColor Color() const { return color_; }
    TFontCharset Charset() const { return charset_; }
    bool Bold() const { return bold_; }
    bool Italic() const { return italic_; }

    void SetHeight(int height) { height_ = height; }

    // Applies "Font.<member>"; `member` is the part after the dot.
    void SetProperty(std::string_view member, const DesignProperty& property);

    QFont ToQFont() const;

    // Faces the designs name that this system may not have, mapped to
    // installed metric-compatible faces.
    static void InstallSubstitutions();

private:
    QString name_ = QStringLiteral("MS Sans Serif");
    int height_ = -11;
    TColor color_ = clWindowText;
    TFontCharset charset_ = DEFAULT_CHARSET;
    bool bold_ = false;
    bool italic_ = false;
};

} // namespace sorvane::platform
