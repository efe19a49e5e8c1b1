// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/platform/IsolatedText.h"

#include <algorithm>

namespace sorvane::platform {

namespace {

// Wraps a text in a first-strong isolate so that its direction cannot reorder what is shown around
// it; a text with no character that could do so is returned as it is. While copying, it counts the
// isolates the text itself opens, so that the added pair always encloses the rest.
constexpr char16_t kFirstStrongIsolate = u'\u2068';
constexpr char16_t kPopDirectionalIsolate = u'\u2069';

// Characters by which a text can reorder what follows it. A text without
// them lays out the same isolated or not.
bool CanReorder(QChar c) {
    switch (c.direction()) {
    case QChar::DirR:
    case QChar::DirAL:
    case QChar::DirAN:
    case QChar::DirLRE:
    case QChar::DirLRO:
    case QChar::DirRLE:
    case QChar::DirRLO:
    case QChar::DirPDF:
    case QChar::DirLRI:
    case QChar::DirRLI:
    case QChar::DirFSI:
    case QChar::DirPDI:
    case QChar::DirB:
        return true;
    default:
        return false;
    }
}

} // namespace

QString IsolatedText(QStringView text) {
    if (std::none_of(text.begin(), text.end(), CanReorder)) {
        return text.toString();
    }
    QString isolated;
    isolated.reserve(text.size() + 8);
    isolated += kFirstStrongIsolate;
    qsizetype depth = 0;
    for (const QChar c : text) {
        switch (c.direction()) {
        case QChar::DirLRI:
        case QChar::DirRLI:
        case QChar::DirFSI:
            ++depth;
            isolated += c;
            break;
        // A closing mark with no isolate open inside the text would end the added one early, so it
        // is dropped.
        case QChar::DirPDI:
            if (depth > 0) {
                --depth;
                isolated += c;
            }
            break;
        // A paragraph separator ends open isolates, so they are closed before it and a new one is
        // opened after it. With one inner isolate open, two closing marks precede the separator.
        case QChar::DirB:
            isolated += QString(depth + 1, kPopDirectionalIsolate);
            isolated += c;
            isolated += kFirstStrongIsolate;
            depth = 0;
            break;
        default:
            isolated += c;
        }
    }
    isolated += QString(depth + 1, kPopDirectionalIsolate);
    return isolated;
}

} // namespace sorvane::platform
