// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors

// The response window's exports: the buttons, the file dialogs and the
// writes, kept apart from the window's layout and wiring.

#include "sorvane/analysis/Export.h"
#include "sorvane/platform/IsolatedText.h"
#include "sorvane/response/BodePlot.h"
#include "sorvane/response/ExportWriter.h"
#include "sorvane/response/ResponseWindow.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QMessageBox>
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
            [this] { Guarded([this] { AskAndExportNetlist(); }); });
    connect(partsButton_, &QPushButton::clicked, this,
            [this] { Guarded([this] { AskAndExportPartsList(); }); });
    connect(plotButton_, &QPushButton::clicked, this,
            [this] { Guarded([this] { AskAndSavePlot(); }); });
    return row;
}

bool ResponseWindow::ReportSaveFailure(const QString& path, const std::optional<QString>& error) {
    if (!error) {
        return true;
    }
    QMessageBox box(
        QMessageBox::Warning, QStringLiteral("Export failed"),
        QStringLiteral("%1 could not be written: %2").arg(platform::IsolatedText(path), *error),
        QMessageBox::Ok, this);
    // The path and the system's words are shown as they are, never as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
    return false;
}

bool ResponseWindow::Export(const QString& path, const QByteArray& content) {
    return ReportSaveFailure(path, ExportWriter::WriteBytes(path, content));
}

bool ResponseWindow::ExportNetlist(const QString& path) {
    if (!session_.design()) {
        return false;
    }
    return Export(path, QByteArray::fromStdString(
                            analysis::SpiceNetlist(session_.network(), session_.conditions())));
}

bool ResponseWindow::ExportPartsList(const QString& path) {
    if (!session_.design() || !session_.standardChoice()) {
        return false;
    }
    return Export(path, QByteArray::fromStdString(analysis::PartsListCsv(*session_.standardChoice(),
                                                                         session_.conditions())));
}

bool ResponseWindow::SavePlot(const QString& path) {
    if (!session_.design()) {
        return false;
    }
    if (legendTimer_->isActive()) {
        UpdatePlot(); // the legend names the knobs as they are now
    }
    const bool svg = path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive);
    return ReportSaveFailure(path, svg ? ExportWriter::WriteSvg(path, *plot_, windowTitle())
                                       : ExportWriter::WritePng(path, plot_->grab().toImage()));
}

void ResponseWindow::AskAndExportNetlist() {
    const QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("Export SPICE netlist"), QStringLiteral("tone-control.cir"),
        QStringLiteral("SPICE netlist (*.cir *.sp *.net);;All files (*)"));
    if (!path.isEmpty()) {
        ExportNetlist(path);
    }
}

void ResponseWindow::AskAndExportPartsList() {
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Export parts list"),
                                                      QStringLiteral("tone-control-parts.csv"),
                                                      QStringLiteral("CSV (*.csv);;All files (*)"));
    if (!path.isEmpty()) {
        ExportPartsList(path);
    }
}

void ResponseWindow::AskAndSavePlot() {
    QString filter;
    QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("Save plot"), QStringLiteral("frequency-response.png"),
        QStringLiteral("PNG image (*.png);;SVG drawing (*.svg)"), &filter);
    if (path.isEmpty()) {
        return;
    }
    const bool svgChosen = filter.contains(QStringLiteral("svg"));
    if (svgChosen && !path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
        path += QStringLiteral(".svg");
    }
    SavePlot(path);
}

} // namespace sorvane::response
