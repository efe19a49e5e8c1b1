// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/response/ExportWriter.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>
#include <QSvgGenerator>

namespace sorvane::response {

namespace {

// Writes all of `content`. A write the system cuts short (a file-size
// limit, a full disk) returns the part written without an error; only the
// write of the rest fails and tells why, so the rest is always tried.
bool WriteAll(QSaveFile& file, const QByteArray& content) {
    qint64 written = 0;
    while (written < content.size()) {
        const qint64 part = file.write(content.constData() + written, content.size() - written);
        if (part <= 0) {
            return false;
        }
        written += part;
    }
    return true;
}

} // namespace

std::optional<QString> ExportWriter::WriteBytes(const QString& path, const QByteArray& content) {
    QSaveFile file(path);
    // Unbuffered: every write reaches the system at once and its failure is
    // seen here. With the content left in the device's buffer, the write
    // failed inside commit(), which still renamed the short temporary file
    // over the target.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        return file.errorString();
    }
    if (!WriteAll(file, content) || !file.flush()) {
        // The reason is read first: cancelWriting() replaces it with its own
        // "canceled by application". Nothing is renamed; the destructor
        // removes the temporary file.
        const QString reason = file.error() != QFileDevice::NoError
                                   ? file.errorString()
                                   : QStringLiteral("the system took no more of it");
        file.cancelWriting();
        return reason;
    }
    if (!file.commit()) {
        return file.errorString();
    }
    return std::nullopt;
}

std::optional<QString> ExportWriter::Made(const QString& path,
                                          const std::function<bool(QIODevice&)>& make) {
    QByteArray content;
    QBuffer buffer(&content);
    buffer.open(QIODevice::WriteOnly);
    if (!make(buffer)) {
        return QStringLiteral("the content could not be made");
    }
    buffer.close();
    return WriteBytes(path, content);
}

std::optional<QString> ExportWriter::WritePng(const QString& path, const QImage& image) {
    return Made(path, [&](QIODevice& device) {
        QImageWriter writer(&device, "png");
        return writer.write(image);
    });
}

std::optional<QString> ExportWriter::WriteSvg(const QString& path, const QSize& size,
                                              const QString& title, const QString& description,
                                              const std::function<void(QPainter&)>& paint) {
    return Made(path, [&](QIODevice& device) {
        QSvgGenerator generator;
        generator.setOutputDevice(&device);
        generator.setSize(size);
        generator.setViewBox(QRect(QPoint(0, 0), size));
        generator.setTitle(title);
        generator.setDescription(description);
        QPainter painter;
        if (!painter.begin(&generator)) {
            return false;
        }
        paint(painter);
        return painter.end();
    });
}

} // namespace sorvane::response
