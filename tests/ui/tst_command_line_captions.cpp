// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
// The command line writes what the window shows: its output for an input is
// compared, line by line, with the captions and results of the window built
// from the very design the program carries, after the same input.
#include "WindowFixture.h"

#include "sorvane/platform/TApplication.h"
#include "sorvane/platform/TLabel.h"
#include "sorvane/ui/SorvaneUnit1.h"

#include <QProcess>
#include <QTest>

#include <memory>

class CommandLineCaptions : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // Alt+C runs through the application's dispatch of commands.
        application_ = std::make_unique<sorvane::platform::TApplication>();
        application_->Initialize();
        window_ = OpenWindow();
        QVERIFY(window_);
    }

    void cleanupTestCase() {
        window_.reset();
        application_.reset();
    }

    void theCommandLineWritesTheWindowsCaptionsAndResults_data() {
        QTest::addColumn<QString>("input");
        QTest::newRow("in range") << "47";
        QTest::newRow("fraction") << "1.5";
        QTest::newRow("out of range") << "-5";
    }

    void theCommandLineWritesTheWindowsCaptionsAndResults() {
        QFETCH(QString, input);
        QProcess program;
        program.start(QStringLiteral(SORVANE_CALC), {QStringLiteral("--"), input});
        QVERIFY(program.waitForFinished(30000));
        const QStringList lines =
            QString::fromUtf8(program.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);

        Type(*window_, input);
        QVERIFY(!PressAltC(*window_).shown);
        sorvane::ui::TSorvane& w = *window_;
        QStringList shown = {w.Label1->Caption() + QStringLiteral(": ") + input};
        if (w.Label16->Visible()) {
            shown.append(w.Label16->Caption());
        } else {
            const sorvane::platform::TLabel* captions[] = {w.Label2, w.Label3, w.Label4, w.Label5,
                                                           w.Label6, w.Label7, w.Label8};
            const QStringList results = Results(w);
            for (int i = 0; i < results.size(); ++i) {
                shown.append(captions[i]->Caption() + u':' + results[i]);
            }
        }
        QCOMPARE(lines.size(), shown.size());
        for (qsizetype i = 0; i < lines.size(); ++i) {
            // The command line lines the values up with spaces after the colon.
            QString line = lines[i];
            const qsizetype colon = line.lastIndexOf(u':');
            if (i > 0 && colon >= 0) {
                line = line.left(colon + 1) + line.mid(colon + 1).trimmed();
            }
            QCOMPARE(line, shown[i]);
        }
    }

private:
    std::unique_ptr<sorvane::platform::TApplication> application_;
    std::unique_ptr<sorvane::ui::TSorvane> window_;
};

QTEST_MAIN(CommandLineCaptions)
#include "tst_command_line_captions.moc"
