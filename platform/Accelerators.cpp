// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/platform/Accelerators.h"

#include <QSet>

namespace sorvane::platform {

namespace {

// Marks each caption with '&' before its first ASCII letter or digit that no earlier caption has
// claimed, so the order of the list decides who gets a key. "Copy", "Close" become "&Copy",
// "C&lose".
bool IsAcceleratorCharacter(QChar c) {
    const char16_t code = c.unicode();
    return (code >= u'0' && code <= u'9') || (code >= u'A' && code <= u'Z') ||
           (code >= u'a' && code <= u'z');
}

} // namespace

QStringList WithAccelerators(const QStringList& captions) {
    QSet<QChar> taken;
    QStringList marked;
    marked.reserve(captions.size());
    for (const QString& caption : captions) {
        // Stays -1 when every candidate is taken, and the caption then gets no marker.
        qsizetype chosen = -1;
        for (qsizetype i = 0; i < caption.size(); ++i) {
            // Keys are compared in upper case, so 'c' and 'C' count as the same one.
            const QChar key = caption[i].toUpper();
            if (IsAcceleratorCharacter(key) && !taken.contains(key)) {
                chosen = i;
                taken.insert(key);
                break;
            }
        }
        QString text;
        for (qsizetype i = 0; i < caption.size(); ++i) {
            if (i == chosen) {
                text += u'&';
            }
            text += caption[i];
            // A literal '&' is doubled so that Qt shows it instead of reading it as a marker.
            if (caption[i] == u'&') {
                text += u'&';
            }
        }
        marked.append(text);
    }
    return marked;
}

} // namespace sorvane::platform
