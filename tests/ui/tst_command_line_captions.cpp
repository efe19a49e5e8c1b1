// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
// The command line repeats the window's captions. They are read here from the
// window itself, built from the very design the program carries, so that an
// edit of one cannot leave the other behind.
#include "WindowFixture.h"

#include "sorvane/cli/ResultCaptions.h"
#include "sorvane/platform/TLabel.h"
#include "sorvane/ui/SorvaneUnit1.h"

#include <QTest>

#include <memory>
#include <string_view>

using LabelOf = sorvane::platform::TLabel* sorvane::ui::TSorvane::*;
Q_DECLARE_METATYPE(LabelOf)

class CommandLineCaptions : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        window_ = OpenWindow();
        QVERIFY(window_);
    }

    void cleanupTestCase() { window_.reset(); }

    void eachCommandLineCaptionIsTheWindowsCaption_data() {
        QTest::addColumn<LabelOf>("label");
        QTest::addColumn<QString>("shown");
        const auto text = [](std::string_view view) {
            return QString::fromUtf8(view.data(), static_cast<qsizetype>(view.size()));
        };
        QTest::newRow("Label1 input")
            << &sorvane::ui::TSorvane::Label1 << text(sorvane::cli::kInputCaption);
        const LabelOf results[] = {&sorvane::ui::TSorvane::Label2, &sorvane::ui::TSorvane::Label3,
                                   &sorvane::ui::TSorvane::Label4, &sorvane::ui::TSorvane::Label5,
                                   &sorvane::ui::TSorvane::Label6, &sorvane::ui::TSorvane::Label7,
                                   &sorvane::ui::TSorvane::Label8};
        for (std::size_t i = 0; i < sorvane::cli::kResultCaptions.size(); ++i) {
            const std::string row =
                "result " + std::string(sorvane::cli::kResultCaptions[i].element);
            QTest::newRow(row.c_str())
                << results[i] << text(sorvane::cli::kResultCaptions[i].caption);
        }
        QTest::newRow("Label16 range warning")
            << &sorvane::ui::TSorvane::Label16 << text(sorvane::cli::kRangeWarning);
    }

    void eachCommandLineCaptionIsTheWindowsCaption() {
        QFETCH(LabelOf, label);
        QFETCH(QString, shown);
        QCOMPARE(((*window_).*label)->Caption(), shown);
    }

private:
    std::unique_ptr<sorvane::ui::TSorvane> window_;
};

QTEST_MAIN(CommandLineCaptions)
#include "tst_command_line_captions.moc"
