// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/response/PlotExporter.h"

#include "sorvane/platform/IsolatedText.h"
#include "sorvane/response/ExportWriter.h"

#include <QButtonGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPainter>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <QWidget>

#include <cmath>

namespace sorvane::response {

namespace {

const QString kFolderKey = QStringLiteral("exports/lastFolder");

// Beside the window's other settings, in the same file.
QSettings UserSettings() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Sorvane"),
                     QStringLiteral("response-window"));
}

// The title block's height for the plot's font: a line each, and half a
// line of margin above and below.
int TitleHeight(const QWidget& plot, const QStringList& lines) {
    const int spacing = plot.fontMetrics().lineSpacing();
    return spacing * static_cast<int>(lines.size()) + spacing;
}

// The whole export's height in the plot's coordinates: the title block, the
// plot, and half a line under it (the legend's last line touched the edge).
int ExportHeight(const QWidget& plot, const QStringList& lines) {
    return TitleHeight(plot, lines) + plot.height() + plot.fontMetrics().lineSpacing() / 2;
}

// The title block over the plot, in the plot's own coordinates: the painter
// scales the whole to the export's size.
void PaintTitled(QPainter& painter, QWidget& plot, const QStringList& lines) {
    const int title = TitleHeight(plot, lines);
    painter.fillRect(QRect(0, 0, plot.width(), ExportHeight(plot, lines)),
                     plot.palette().color(QPalette::Window));
    painter.setPen(plot.palette().color(QPalette::WindowText));
    painter.setFont(plot.font());
    const QFontMetrics metrics = plot.fontMetrics();
    const int spacing = metrics.lineSpacing();
    int baseline = spacing / 2 + metrics.ascent();
    for (const QString& line : lines) {
        painter.drawText(QPoint(spacing / 2, baseline), line);
        baseline += spacing;
    }
    plot.render(&painter, QPoint(0, title), QRegion(),
                QWidget::DrawWindowBackground | QWidget::DrawChildren);
}

const char* DialogTitle(ExportKind kind) {
    switch (kind) {
    case ExportKind::Netlist:
        return "Export SPICE netlist";
    case ExportKind::PartsList:
        return "Export parts list";
    case ExportKind::PlotPng:
    case ExportKind::PlotSvg:
        return "Save plot";
    }
    return "Save";
}

const char* Filter(ExportKind kind) {
    switch (kind) {
    case ExportKind::Netlist:
        return "SPICE netlist (*.cir *.sp *.net);;All files (*)";
    case ExportKind::PartsList:
        return "CSV (*.csv);;All files (*)";
    case ExportKind::PlotPng:
        return "PNG image (*.png);;SVG drawing (*.svg)";
    case ExportKind::PlotSvg:
        return "SVG drawing (*.svg);;PNG image (*.png)";
    }
    return "All files (*)";
}

} // namespace

PlotExporter::PlotExporter(QWidget& dialogParent, char separator)
    : parent_(dialogParent), separator_(separator) {}

QString PlotExporter::LastFolder() {
    // The folder saved to last, else the documents folder, else home: a
    // dialog in a folder that does not exist starts nowhere useful.
    for (const QString& folder :
         {UserSettings().value(kFolderKey).toString(),
          QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), QDir::homePath()}) {
        if (!folder.isEmpty() && QFileInfo(folder).isDir()) {
            return folder;
        }
    }
    return QDir::homePath();
}

void PlotExporter::RememberFolder(const QString& path) {
    UserSettings().setValue(kFolderKey, QFileInfo(path).absolutePath());
}

std::optional<QString> PlotExporter::AskPath(ExportKind kind, float potKiloOhms) {
    const QString proposed = QString::fromStdString(ProposedFileName(potKiloOhms, kind));
    QFileDialog dialog(&parent_, QString::fromLatin1(DialogTitle(kind)),
                       QDir(LastFolder()).filePath(proposed), QString::fromLatin1(Filter(kind)));
    dialog.setObjectName(QStringLiteral("exportDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.selectFile(QDir(LastFolder()).filePath(proposed));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    QString path = dialog.selectedFiles().constFirst();
    // The filter chosen decides the kind of a plot whose name has no suffix.
    const bool plot = kind == ExportKind::PlotPng || kind == ExportKind::PlotSvg;
    if (plot && QFileInfo(path).suffix().isEmpty()) {
        path += dialog.selectedNameFilter().contains(QStringLiteral("svg"))
                    ? QStringLiteral(".svg")
                    : QStringLiteral(".png");
    }
    RememberFolder(path);
    return path;
}

std::optional<int> PlotExporter::AskPngWidth(QSize screenSize) {
    QDialog dialog(&parent_);
    dialog.setObjectName(QStringLiteral("pngSizeDialog"));
    dialog.setWindowTitle(QStringLiteral("PNG size"));
    auto* layout = new QVBoxLayout(&dialog);
    const QString times = QStringLiteral(" \u00d7 ");
    auto* screen = new QRadioButton(QStringLiteral("&Screen size (%1%2%3 pixels)")
                                        .arg(screenSize.width())
                                        .arg(times)
                                        .arg(screenSize.height()),
                                    &dialog);
    screen->setObjectName(QStringLiteral("screen"));
    auto* twice = new QRadioButton(QStringLiteral("&Twice the screen size (%1%2%3 pixels)")
                                       .arg(2 * screenSize.width())
                                       .arg(times)
                                       .arg(2 * screenSize.height()),
                                   &dialog);
    twice->setObjectName(QStringLiteral("twice"));
    auto* chosen = new QRadioButton(QStringLiteral("&Width in pixels:"), &dialog);
    chosen->setObjectName(QStringLiteral("width"));
    auto* width = new QSpinBox(&dialog);
    width->setObjectName(QStringLiteral("widthPixels"));
    width->setAccessibleName(QStringLiteral("Width in pixels"));
    // Up to a poster's width at print resolution; an image of more than
    // 8000 pixels a side is more memory than a plot is worth.
    width->setRange(200, 8000);
    width->setValue(std::max(200, 3 * screenSize.width()));
    width->setSuffix(QStringLiteral(" px"));
    screen->setChecked(true);
    auto* row = new QHBoxLayout();
    row->addWidget(chosen);
    row->addWidget(width, 1);
    layout->addWidget(screen);
    layout->addWidget(twice);
    layout->addLayout(row);
    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, &dialog);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(width, &QSpinBox::valueChanged, chosen,
                     [chosen] { chosen->setChecked(true); });
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    if (twice->isChecked()) {
        return 2 * screenSize.width();
    }
    if (chosen->isChecked()) {
        return width->value();
    }
    return screenSize.width();
}

QSize PlotExporter::ImageSize(const QWidget& plot, const TitleBlock& title) const {
    return {plot.width(), ExportHeight(plot, Lines(title))};
}

QStringList PlotExporter::Lines(const TitleBlock& title) const {
    QStringList lines;
    for (const std::string& line : TitleLines(title, separator_)) {
        lines.append(QString::fromStdString(line));
    }
    return lines;
}

QImage PlotExporter::RenderPng(QWidget& plot, const QStringList& lines, int width) {
    // The legend may have changed since the last layout pass (a curve kept
    // just now): place it before drawing.
    if (plot.layout() != nullptr) {
        plot.layout()->activate();
    }
    const double scale = static_cast<double>(width) / std::max(1, plot.width());
    const int logicalHeight = ExportHeight(plot, lines);
    QImage image(width, static_cast<int>(std::lround(logicalHeight * scale)),
                 QImage::Format_ARGB32_Premultiplied);
    // Drawn at the plot's own size on an image of that many more pixels a
    // side: text, lines and their widths scale as one, as on a denser screen.
    image.setDevicePixelRatio(scale);
    image.fill(plot.palette().color(QPalette::Window));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    PaintTitled(painter, plot, lines);
    painter.end();
    image.setDevicePixelRatio(1.0);
    image.setText(QStringLiteral("Title"), lines.value(0));
    image.setText(QStringLiteral("Description"), lines.join(u'\n'));
    return image;
}

bool PlotExporter::SaveBytes(const QString& path, const QByteArray& content) {
    return ReportFailure(path, ExportWriter::WriteBytes(path, content));
}

bool PlotExporter::SavePlot(const QString& path, QWidget& plot, const TitleBlock& title,
                            int pngWidth) {
    const QStringList lines = Lines(title);
    if (path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
        const QSize size(plot.width(), ExportHeight(plot, lines));
        return ReportFailure(
            path,
            ExportWriter::WriteSvg(path, size, lines.value(0), lines.join(u'\n'),
                                   [&](QPainter& painter) { PaintTitled(painter, plot, lines); }));
    }
    const int width = pngWidth > 0 ? pngWidth : plot.width();
    return ReportFailure(path, ExportWriter::WritePng(path, RenderPng(plot, lines, width)));
}

bool PlotExporter::ReportFailure(const QString& path, const std::optional<QString>& error) {
    if (!error) {
        return true;
    }
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Export failed"),
                    QStringLiteral("%1 could not be written: %2")
                        .arg(platform::IsolatedText(path), platform::IsolatedText(*error)),
                    QMessageBox::Ok, &parent_);
    // The path and the system's words are shown as they are, never as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
    return false;
}

} // namespace sorvane::response
