// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors

// What the program says when the response window's module cannot be used:
// missing, or another valid Qt plugin in its place. A program of its own,
// since a loaded plugin stays loaded for the whole process.

#include "ResponseFixture.h"

#include "sorvane/core/Exception.h"
#include "sorvane/platform/TApplication.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

class ResponseModuleErrorsTest : public QObject {
    Q_OBJECT

private slots:
    void theMessageNamesTheFileAndWhatIsWrongWithIt_data() {
        QTest::addColumn<QString>("placed");
        QTest::addColumn<QString>("why");
        QTest::newRow("missing") << QString() << "(no such file)";
        QTest::newRow("another Qt plugin") << QStringLiteral(SORVANE_FOREIGN_PLUGIN)
                                           << "(a Qt plugin, but not Sorvane's response module)";
    }
    void theMessageNamesTheFileAndWhatIsWrongWithIt() {
        QFETCH(QString, placed);
        QFETCH(QString, why);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("libsorvane-response.so"));
        if (!placed.isEmpty()) {
            QVERIFY(QFile::copy(placed, path));
        }
        sorvane::ui::ResponseLink::SetModuleDirectories({folder.path()});
        const std::unique_ptr<sorvane::ui::TSorvane> window = OpenWindow();
        QVERIFY(window);
        QString message;
        try {
            window->Response()->OpenResponseWindow();
        } catch (const sorvane::core::Exception& error) {
            message = QString::fromStdString(error.message());
        }
        QCOMPARE(message, QStringLiteral("The frequency-response window cannot be loaded: ") +
                              path + u' ' + why);
        QVERIFY(!sorvane::ui::ResponseLink::ModuleLoaded());
    }
};

int main(int argc, char** argv) {
    sorvane::platform::TApplication application;
    application.Initialize();
    ResponseModuleErrorsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_response_module_errors.moc"
