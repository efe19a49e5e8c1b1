// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/response/NumberText.h"

#include "sorvane/analysis/Quantity.h"

#include <array>
#include <charconv>

namespace sorvane::response {

namespace {

QString WithSeparator(QString text, char separator) {
    text.replace(u'.', QChar::fromLatin1(separator));
    return text;
}

} // namespace

QString DecibelText(double decibels, char separator, int places) {
    QString number = QString::number(decibels, 'f', places);
    // A value that rounds to zero reads as a gain of nothing, not a cut.
    if (number.toDouble() == 0.0) {
        number = QString::number(0.0, 'f', places);
    }
    if (!number.startsWith(u'-')) {
        number.prepend(u'+');
    }
    return WithSeparator(number, separator) + QStringLiteral(" dB");
}

QString PotText(float kiloOhms, char separator) {
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), kiloOhms,
                                      std::chars_format::fixed);
    const QString text =
        QString::fromLatin1(buffer.data(), static_cast<qsizetype>(result.ptr - buffer.data()));
    return WithSeparator(text, separator);
}

QString QuantityText(double value, const char* unit, char separator, int digits) {
    return QString::fromStdString(analysis::FormatQuantity(value, unit, digits, separator));
}

QString FieldText(double value, char separator) {
    if (value == 0.0) {
        return QStringLiteral("0");
    }
    return QString::fromStdString(analysis::FormatQuantity(value, "", 6, separator)).remove(u' ');
}

} // namespace sorvane::response
