// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
// Accelerator marks of one menu level: first free digit or Latin letter.

#include "sorvane/platform/Accelerators.h"

#include <QTest>

// Passes whole lists of captions to WithAccelerators and compares the complete list that comes
// back. Each data row pairs the captions of one level with their marked forms, position by
// position. The order within a row matters, because an earlier caption takes its character before
// a later one chooses.
class AcceleratorsTest : public QObject {
    Q_OBJECT

private slots:
    void eachCaptionGetsItsFirstFreeCharacter_data() {
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QStringList>("marked");
        QTest::newRow("the window's menu bar")
            << QStringList{"Calculate!", "Output from program", "About program"}
            << QStringList{"&Calculate!", "&Output from program", "&About program"};
        // Copy takes C, so Cut goes on to its u and Close to its l.
        QTest::newRow("a taken letter moves the mark on")
            << QStringList{"Copy", "Cut", "Close"} << QStringList{"&Copy", "C&ut", "C&lose"};
        QTest::newRow("letters are compared in upper case")
            << QStringList{"open", "Order"} << QStringList{"&open", "O&rder"};
        QTest::newRow("spaces and punctuation are passed over")
            << QStringList{"  +-12 dB"} << QStringList{"  +-&12 dB"};
        // In the second caption b is already taken, so the mark falls on e; the free U behind it
        // is not reached.
        QTest::newRow("letters beyond Latin are passed over")
            << QStringList{"Über", "ÜberU"} << QStringList{"Ü&ber", "Üb&erU"};
        // An ampersand of the caption is doubled, and the single one is the mark: "&x" becomes
        // "&&" followed by "&x".
        QTest::newRow("a caption's own ampersand shows as written")
            << QStringList{"R&D", "&x"} << QStringList{"&R&&D", "&&&x"};
        QTest::newRow("a caption with nothing free stays unmarked")
            << QStringList{"ab", "ba", "a-b"} << QStringList{"&ab", "&ba", "a-b"};
        QTest::newRow("the About lines")
            << QStringList{"The calculated block", "beside 100kOm)", "quency from", "of the timbre",
                           "rights to it."}
            << QStringList{"&The calculated block", "&beside 100kOm)", "&quency from",
                           "&of the timbre", "&rights to it."};
    }
    void eachCaptionGetsItsFirstFreeCharacter() {
        QFETCH(QStringList, captions);
        QFETCH(QStringList, marked);
        QCOMPARE(sorvane::platform::WithAccelerators(captions), marked);
    }
};

// The test handles string lists only, so it runs without an application object.
QTEST_APPLESS_MAIN(AcceleratorsTest)
#include "tst_accelerators.moc"
