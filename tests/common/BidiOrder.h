// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

// How a message reads once laid out: the text without its invisible
// direction controls, and where each character lands on a line laid out left
// to right, as a message's label lays it out.

#include <QApplication>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QTextLayout>
#include <QTextOption>

// The text without the invisible characters that steer the bidirectional
// layout or mark break opportunities: what the reader sees, in logical order.
inline QString Visible(QString text) {
    text.remove(
        QRegularExpression(QStringLiteral("[\\x{200B}\\x{202A}-\\x{202E}\\x{2066}-\\x{2069}]")));
    return text;
}

// Where each character of `text` starts on a line laid out left to right in
// the application's font.
inline QList<qreal> CursorPositions(const QString& text) {
    QTextLayout layout(text, QApplication::font());
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e7);
    layout.endLayout();
    QList<qreal> positions;
    for (int i = 0; i < text.size(); ++i) {
        positions.append(line.cursorToX(i));
    }
    return positions;
}

// The first position from `from` on at which the characters of `text` are
// no longer laid out left to right one after the other; -1 when they all
// are, and when none of them lies left of anything before `from` (an
// invisible control just before `from` starts where `from` does).
inline qsizetype FirstOutOfOrder(const QString& text, qsizetype from) {
    const QList<qreal> x = CursorPositions(text);
    for (qsizetype i = from; i < text.size(); ++i) {
        if (i > from && x[i] <= x[i - 1]) {
            return i;
        }
        for (qsizetype j = 0; j < from; ++j) {
            if (x[j] > x[i]) {
                return i;
            }
        }
    }
    return -1;
}
