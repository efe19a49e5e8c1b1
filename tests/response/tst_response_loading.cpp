// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors

// The charting library and the response window's module cost nothing until
// the window is first opened: neither is mapped while the main window opens
// and calculates, both are once the window is open.

#include "ResponseFixture.h"

#include "sorvane/platform/TApplication.h"

#include <QFile>

namespace {

// The charting library and the module as /proc/self/maps names them.
QStringList MappedChartingLibraries() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return {QStringLiteral("(/proc/self/maps is unreadable)")};
    }
    QStringList mapped;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const QString file = QString::fromUtf8(line.mid(line.lastIndexOf('/') + 1));
        if ((file.startsWith(QStringLiteral("libQt6Charts")) ||
             file.startsWith(QStringLiteral("libsorvane-response"))) &&
            !mapped.contains(file)) {
            mapped.append(file);
        }
    }
    return mapped;
}

} // namespace

class ResponseLoadingTest : public QObject {
    Q_OBJECT

public:
    explicit ResponseLoadingTest(sorvane::platform::TApplication& application)
        : application_(application) {}

private:
    sorvane::platform::TApplication& application_;

private slots:
    void theChartingLibraryIsMappedOnlyOnceTheWindowOpens() {
        sorvane::ui::ResponseLink::SetModuleDirectories(
            {QStringLiteral(SORVANE_RESPONSE_MODULE_DIR)});
        QVERIFY2(MappedChartingLibraries().isEmpty(), "mapped before the test began");
        application_.Initialize();
        const std::unique_ptr<sorvane::ui::TSorvane> window = OpenWindow();
        QVERIFY(window);
        Type(*window, QStringLiteral("47"));
        QVERIFY(!PressAltC(*window).shown);
        // The context menu itself is part of the program, not of the module.
        QMenu* menu = RightClickSchematic(*window);
        QVERIFY(menu != nullptr);
        menu->close();
        QVERIFY2(MappedChartingLibraries().isEmpty(),
                 qPrintable(MappedChartingLibraries().join(u' ')));
        QVERIFY(!sorvane::ui::ResponseLink::ModuleLoaded());

        QWidget* response = OpenResponseFromMenu(*window);
        QVERIFY(response != nullptr);
        const QStringList mapped = MappedChartingLibraries();
        QVERIFY2(mapped.size() == 2, qPrintable(mapped.join(u' ')));
        QVERIFY(sorvane::ui::ResponseLink::ModuleLoaded());
    }
};

int main(int argc, char** argv) {
    const QTemporaryDir settingsFolder;
    UsePrivateSettings(settingsFolder.path());
    sorvane::platform::TApplication application;
    ResponseLoadingTest test(application);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_response_loading.moc"
