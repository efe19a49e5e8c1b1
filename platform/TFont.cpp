#include "platform/TFont.h"

#include <QFontMetricsF>
#include <cmath>

namespace platform {

void TFont::SetProperty(std::string_view member, const DesignProperty& property) {
    if (member == "Name") {
        name_ = property.AsString();
    } else if (member == "Height") {
        height_ = property.AsInt();
        if (height_ == 0) {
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
    if (height_ < 0) {
        font.setPixelSize(-height_);
    } else {
        // The cell height includes the internal leading: find the em size
        // whose ascent plus descent fills it.
        font.setPixelSize(height_);
        const QFontMetricsF metrics(font);
        const double cell = metrics.ascent() + metrics.descent();
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(height_ * height_ / cell))));
    }
    return font;
}

void TFont::InstallSubstitutions() {
    QFont::insertSubstitution(QStringLiteral("Times New Roman"),
                              QStringLiteral("Liberation Serif"));
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
}

} // namespace platform
