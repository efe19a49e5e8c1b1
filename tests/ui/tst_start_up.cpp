// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
// What the program loads to show its window. Every image-format plugin Qt
// loads is a library mapped, relocated and kept resident for nothing: the
// window's pictures are all Windows bitmaps, which Qt reads itself.

#include "WindowFixture.h"

#include "sorvane/platform/TApplication.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>

namespace {

QStringList InstalledImageFormatPlugins() {
    QStringList found;
    for (const QString& path : QCoreApplication::libraryPaths()) {
        const QDir dir(path + QStringLiteral("/imageformats"));
        found += dir.entryList({QStringLiteral("*.so")}, QDir::Files);
    }
    return found;
}

QStringList MappedImageFormatPlugins() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return {QStringLiteral("(/proc/self/maps is unreadable)")};
    }
    QStringList mapped;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const qsizetype at = line.indexOf("/imageformats/");
        if (at >= 0) {
            const QString file = QString::fromUtf8(line.mid(line.lastIndexOf('/') + 1));
            if (!mapped.contains(file)) {
                mapped.append(file);
            }
        }
    }
    return mapped;
}

} // namespace

class StartUpTest : public QObject {
    Q_OBJECT

public:
    explicit StartUpTest(sorvane::platform::TApplication& application)
        : application_(application) {}

private:
    sorvane::platform::TApplication& application_;

private slots:
    void showingTheWindowLoadsNoImageFormatPlugin() {
        if (InstalledImageFormatPlugins().isEmpty()) {
            QSKIP("no image-format plugin is installed, so none could be loaded");
        }
        QVERIFY2(MappedImageFormatPlugins().isEmpty(), "loaded before the test began");
        application_.Initialize();
        {
            const std::unique_ptr<sorvane::ui::TSorvane> window = OpenWindow();
            QVERIFY(window);
            QVERIFY(QTest::qWaitForWindowExposed(window.get()));
            window->repaint();
            const QStringList mapped = MappedImageFormatPlugins();
            QVERIFY2(mapped.isEmpty(), qPrintable(mapped.join(u' ')));
        }
        // The check does see plugins once loaded: a picture read with its
        // format detected loads them all.
        QVERIFY(!QImage(QStringLiteral(":/images/icon.bmp")).isNull());
        QVERIFY(!MappedImageFormatPlugins().isEmpty());
    }
};

// The application object makes the Qt application itself, as in the program,
// so that the test runs with the program's style and settings.
int main(int argc, char** argv) {
    sorvane::platform::TApplication application;
    StartUpTest test(application);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_start_up.moc"
