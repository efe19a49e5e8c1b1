// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include <QString>

#include <functional>
#include <optional>

class QByteArray;
class QIODevice;
class QImage;
class QPainter;
class QSize;

namespace sorvane::response {

// Writes the response window's exports, whole or not at all: the content
// goes to a temporary file of its own in the target's folder; only when
// every write, the fsync and the close have succeeded does it replace the
// target in one rename. Each function returns nothing on success, else the
// reason in the system's words (never the path; a folder that takes no new
// file is named as the cause); a failed export leaves the target exactly as
// it was and no temporary file behind. No dialogs: the window shows the
// reason.
//
// A process killed before the rename leaves the temporary file behind,
// hidden beside the target: ".NAME.RANDOM.part".
class ExportWriter {
public:
    static std::optional<QString> WriteBytes(const QString& path, const QByteArray& content);
    static std::optional<QString> WritePng(const QString& path, const QImage& image);
    // A drawing of the given size that `paint` makes, with a title and a
    // description that SVG readers show (and search).
    static std::optional<QString> WriteSvg(const QString& path, const QSize& size,
                                           const QString& title, const QString& description,
                                           const std::function<void(QPainter&)>& paint);
    // The SVG with a generic family at the end of every font-family list.
    static QByteArray WithGenericFamilies(const QByteArray& svg);
    // The SVG with the runs Qt writes apart on one baseline in one style
    // ("22 k" and "Ω": Greek is a script item of its own) joined into one
    // text, so that a reader's font cannot open a gap between them.
    static QByteArray WithJoinedTextRuns(const QByteArray& svg);

private:
    // The content is made in memory first, where writing cannot fail, so
    // that the file sees one complete write whose every failure is known.
    static std::optional<QString> Made(const QString& path,
                                       const std::function<bool(QIODevice&)>& make);
};

} // namespace sorvane::response
