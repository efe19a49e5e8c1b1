// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/response/ExportWriter.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSvgGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sorvane::response {

namespace {

QString SystemWords(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// A temporary file of our own beside the target, created anew (never an
// existing one followed), with the old file's permissions or, for a new
// file, the ones the user's umask leaves. Returns -1 with errno set.
int CreateBeside(const QString& path, QByteArray& temporary) {
    const QFileInfo target(path);
    struct stat old {};
    const QByteArray encoded = QFile::encodeName(path);
    const bool replaces = ::stat(encoded.constData(), &old) == 0;
    const mode_t mode = replaces ? (old.st_mode & 07777) : mode_t{0666};
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString suffix =
            QString::number(QRandomGenerator::global()->generate64() & 0xFFFFFFFFFFULL, 36);
        temporary = QFile::encodeName(target.absolutePath() + QStringLiteral("/.") +
                                      target.fileName() + u'.' + suffix + QStringLiteral(".part"));
        const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 && replaces) {
            // The umask applied to the mode above; the old file's own
            // permissions pass on whole (a failure leaves the umask's).
            static_cast<void>(::fchmod(fd, mode));
        }
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

// Why no new file could be made beside the target. The system says
// "Permission denied" for a folder it will not add to even when the target
// itself may be written: the words say that the folder is the cause.
QString CreateFailure(int error) {
    if (error == EACCES || error == EPERM) {
        return SystemWords(error) +
               QStringLiteral(": the folder does not let a new file be made in it, and the "
                              "export writes a new file beside the old one before it takes "
                              "the old one's place");
    }
    return SystemWords(error);
}

// Writes all of `content`. A write the system cuts short (a file-size limit,
// a full disk) returns the part written without an error; only the write of
// the rest fails and tells why, so the rest is always tried.
bool WriteAll(int fd, const QByteArray& content) {
    qsizetype written = 0;
    while (written < content.size()) {
        const ssize_t part = ::write(fd, content.constData() + written,
                                     static_cast<size_t>(content.size() - written));
        if (part < 0 && errno == EINTR) {
            continue;
        }
        if (part <= 0) {
            if (part == 0) {
                errno = ENOSPC;
            }
            return false;
        }
        written += part;
    }
    return true;
}

} // namespace

std::optional<QString> ExportWriter::WriteBytes(const QString& path, const QByteArray& content) {
    // The file is written with the system's own calls, each checked: NFS and
    // CIFS report a quota or a full disk only at fsync or close, and Qt 6.4's
    // QSaveFile::commit() ignores both and renames the file over the old one.
    // A link is followed: the file it names is replaced, the link stays.
    const QFileInfo info(path);
    const QString target =
        info.isSymLink() && !info.canonicalFilePath().isEmpty() ? info.canonicalFilePath() : path;
    // An old file that may not be written is not replaced behind its
    // owner's back, although its folder would let the rename through.
    if (::access(QFile::encodeName(target).constData(), W_OK) != 0 && errno != ENOENT) {
        return errno == EACCES
                   ? SystemWords(EACCES) + QStringLiteral(": the file may not be written")
                   : SystemWords(errno);
    }
    QByteArray temporary;
    const int fd = CreateBeside(target, temporary);
    if (fd < 0) {
        return CreateFailure(errno);
    }
    int error = 0;
    if (!WriteAll(fd, content) || ::fsync(fd) != 0) {
        error = errno;
        ::close(fd);
    } else if (::close(fd) != 0) {
        error = errno;
    } else if (::rename(temporary.constData(), QFile::encodeName(target).constData()) != 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(temporary.constData());
        return SystemWords(error);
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
        QByteArray svg;
        QBuffer buffer(&svg);
        buffer.open(QIODevice::WriteOnly);
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        generator.setSize(size);
        generator.setViewBox(QRect(QPoint(0, 0), size));
        generator.setTitle(title);
        generator.setDescription(description);
        QPainter painter;
        if (!painter.begin(&generator)) {
            return false;
        }
        paint(painter);
        if (!painter.end()) {
            return false;
        }
        const QByteArray drawn = WithGenericFamilies(WithJoinedTextRuns(svg));
        return device.write(drawn) == drawn.size();
    });
}

QByteArray ExportWriter::WithJoinedTextRuns(const QByteArray& svg) {
    // Qt writes a text's runs one after the other in the same group:
    //   <text fill=.. xml:space="preserve" x="7" y="18" font-family=..
    //    >Tone control R1 = R3 = 4,7 k</text>
    //   <text fill=.. xml:space="preserve" x="137.3" y="18" font-family=..
    //    >Ω</text>
    // A run that follows another directly, further right on the same
    // baseline in the same style, joins it.
    static const QRegularExpression run(
        QStringLiteral("<text ([^>]*?) x=\"([^\"]*)\" y=\"([^\"]*)\"([^>]*)>([^<]*)</text>\\s*"));
    const QString text = QString::fromUtf8(svg);
    QString out;
    qsizetype copied = 0;
    qsizetype lastEnd = -1;
    qsizetype lastTextEnd = -1; // where the joined text of the last run ends in `out`
    QString lastStyle;
    double lastX = 0;
    for (QRegularExpressionMatchIterator it = run.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString style =
            match.captured(1) + u'|' + match.captured(3) + u'|' + match.captured(4);
        const double x = match.captured(2).toDouble();
        if (match.capturedStart() == lastEnd && style == lastStyle && x > lastX) {
            out.insert(lastTextEnd, match.captured(5));
            lastTextEnd += match.capturedLength(5);
            copied = match.capturedEnd();
            lastEnd = match.capturedEnd();
            continue;
        }
        out += QStringView(text).mid(copied, match.capturedEnd() - copied);
        copied = match.capturedEnd();
        lastTextEnd = out.size() - (match.capturedEnd() - match.capturedEnd(5));
        lastEnd = match.capturedEnd();
        lastStyle = style;
        lastX = x;
    }
    out += QStringView(text).mid(copied);
    return out.toUtf8();
}

QByteArray ExportWriter::WithGenericFamilies(const QByteArray& svg) {
    // Qt names the desktop's font as fontconfig calls it, "Sans Serif",
    // which no browser knows: Chromium drew the plot's text in a serif
    // face. Each family list ends in the generic family that resolves
    // everywhere.
    static const QRegularExpression family(QStringLiteral("font-family=\"([^\"]*)\""));
    QString text = QString::fromUtf8(svg);
    QString out;
    qsizetype from = 0;
    for (QRegularExpressionMatchIterator it = family.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        out += QStringView(text).mid(from, match.capturedStart(1) - from);
        QString families = match.captured(1);
        if (!families.endsWith(QStringLiteral("sans-serif")) &&
            !families.endsWith(QStringLiteral("monospace"))) {
            families += QStringLiteral(", sans-serif");
        }
        out += families;
        from = match.capturedEnd(1);
    }
    out += QStringView(text).mid(from);
    return out.toUtf8();
}

} // namespace sorvane::response
