// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include "sorvane/analysis/TitleBlock.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

class QPainter;
class QWidget;

namespace sorvane::response {

// The title block and the proposed file names are the analysis' own, so that
// the web page's saved plots say the same.
using analysis::ExportKind;
using analysis::ProposedFileName;
using analysis::TitleBlock;
using analysis::TitleLines;

// The response window's exports as a designer meets them: the save dialogs
// (proposing a name that names the design, in the folder last saved to),
// the size of a PNG, the title block over a saved plot, the atomic write
// through ExportWriter and the box that says why a write failed.
class PlotExporter {
public:
    // `dialogParent` owns the dialogs and boxes; `separator` is the regional
    // decimal separator of the title block.
    PlotExporter(QWidget& dialogParent, char separator);

    // Asks where to save; nothing when the user cancels. Starts in the folder
    // the user last saved to (remembered per user) with the proposed name.
    std::optional<QString> AskPath(ExportKind kind, float potKiloOhms);

    // The PNG's width in pixels: the screen's (the plot's own width), twice
    // that, or a width the user types. Nothing when cancelled.
    std::optional<int> AskPngWidth(QSize screenSize);
    // The saved plot's size at the screen's scale: the plot and the title
    // block over it.
    QSize ImageSize(const QWidget& plot, const TitleBlock& title) const;

    // Writes the bytes; a failure is told in a box. Whether it was written.
    bool SaveBytes(const QString& path, const QByteArray& content);
    // The plot under its title block: SVG for a path ending in ".svg", else
    // PNG `pngWidth` pixels wide (0: the plot's width on the screen).
    bool SavePlot(const QString& path, QWidget& plot, const TitleBlock& title, int pngWidth = 0);

    // The plot under the title block's lines, drawn `width` pixels wide
    // (the plot scaled as a whole, not a screen grab enlarged).
    static QImage RenderPng(QWidget& plot, const QStringList& lines, int width);

    // The folder the dialogs start in, and the setting that keeps it.
    static QString LastFolder();
    static void RememberFolder(const QString& path);

private:
    QStringList Lines(const TitleBlock& title) const;
    bool ReportFailure(const QString& path, const std::optional<QString>& error);

    QWidget& parent_;
    char separator_;
};

} // namespace sorvane::response
