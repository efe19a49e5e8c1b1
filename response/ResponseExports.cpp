// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors

// The response window's exports: the buttons, and what each export takes
// from the session. The dialogs, the title block and the writes are
// PlotExporter's.

#include "sorvane/response/BodePlot.h"
#include "sorvane/response/PlotExporter.h"
#include "sorvane/response/ResponseWindow.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTimer>

namespace sorvane::response {

QWidget* ResponseWindow::BuildExports() {
    auto* row = new QWidget(this);
    row->setObjectName(QStringLiteral("exports"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    netlistButton_ = new QPushButton(QStringLiteral("SPICE &netlist\u2026"), row);
    partsButton_ = new QPushButton(QStringLiteral("P&arts list\u2026"), row);
    plotButton_ = new QPushButton(QStringLiteral("Sa&ve plot\u2026"), row);
    netlistButton_->setObjectName(QStringLiteral("netlist"));
    partsButton_->setObjectName(QStringLiteral("partsList"));
    plotButton_->setObjectName(QStringLiteral("savePlot"));
    for (QPushButton* button : {netlistButton_, partsButton_, plotButton_}) {
        layout->addWidget(button);
    }
    connect(netlistButton_, &QPushButton::clicked, this,
            [this] { Guarded([this] { AskAndExport(ExportKind::Netlist); }); });
    connect(partsButton_, &QPushButton::clicked, this,
            [this] { Guarded([this] { AskAndExport(ExportKind::PartsList); }); });
    connect(plotButton_, &QPushButton::clicked, this,
            [this] { Guarded([this] { AskAndExport(ExportKind::PlotPng); }); });
    return row;
}

TitleBlock ResponseWindow::PlotTitle() const {
    return session_.titleBlock();
}

bool ResponseWindow::ExportNetlist(const QString& path) {
    if (!session_.design()) {
        return false;
    }
    return exporter_->SaveBytes(path, QByteArray::fromStdString(session_.spiceNetlist()));
}

bool ResponseWindow::ExportPartsList(const QString& path) {
    if (!session_.design() || !session_.standardChoice()) {
        return false;
    }
    return exporter_->SaveBytes(path, QByteArray::fromStdString(session_.partsListCsv()));
}

bool ResponseWindow::SavePlot(const QString& path) {
    return SavePlotAt(path, 0);
}

bool ResponseWindow::SavePlotAt(const QString& path, int pngWidth) {
    if (!session_.design()) {
        return false;
    }
    if (legendTimer_->isActive()) {
        UpdatePlot(); // the legend names the knobs as they are now
    }
    return exporter_->SavePlot(path, *plot_, PlotTitle(), pngWidth);
}

void ResponseWindow::AskAndExport(ExportKind kind) {
    if (!session_.design()) {
        return;
    }
    const std::optional<QString> path = exporter_->AskPath(kind, session_.design()->potKiloOhms);
    if (!path) {
        return;
    }
    switch (kind) {
    case ExportKind::Netlist:
        ExportNetlist(*path);
        return;
    case ExportKind::PartsList:
        ExportPartsList(*path);
        return;
    case ExportKind::PlotPng:
    case ExportKind::PlotSvg:
        break;
    }
    if (path->endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
        SavePlotAt(*path, 0);
        return;
    }
    // A PNG asks for its size: the screen's, twice it, or a width typed.
    // The sizes offered are the file's, title block included (the plot's
    // own said 635 x 670 for a file of 635 x 740).
    if (const std::optional<int> width =
            exporter_->AskPngWidth(exporter_->ImageSize(*plot_, PlotTitle()))) {
        SavePlotAt(*path, *width);
    }
}

} // namespace sorvane::response
