// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
// The error box that a failing menu command ends in, read from the real
// modal dialog.

#include "../common/BidiOrder.h"
#include "ModalBoxReader.h"

#include "sorvane/core/EAbort.h"
#include "sorvane/core/EConvertError.h"
#include "sorvane/platform/TApplication.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QVBoxLayout>

#include <memory>
#include <new>
#include <stdexcept>

namespace {

// Throws errors through the application's command handler and inspects the message box they end
// in. Apart from the abort case, the tests go through Dispatch, which sets up a ModalBoxReader,
// runs the command and hands back what was read as a ShownBox. One TApplication serves the whole
// run, while the window with its two edits is rebuilt around each test function or data row. The
// cases on long and bidirectional text take the shown string apart again, because the box may put
// zero-width spaces, an ellipsis and a closing period into a message.
constexpr QChar kZeroWidthSpace(u'\u200B');
const QString kEnd = QStringLiteral(" end.");
// Any title will do: the box shows whatever the application calls itself.
const QString kTitle = QStringLiteral("Title of the application under test");

// Positions count UTF-16 units. In "e" followed by a combining accent, 0 and 2 are boundaries and
// 1 is not, so a cut at 1 would tear the accent off its letter.
bool IsGraphemeBoundary(const QString& text, qsizetype position) {
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    graphemes.setPosition(position);
    return graphemes.isAtBoundary();
}

} // namespace

class ErrorBoxTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<sorvane::platform::TApplication> application_;
    // Declared after application_, so it is destroyed first if a run ends with the window still
    // alive.
    std::unique_ptr<QWidget> window_;
    // Both edits are children of window_ and are deleted with it, so these pointers are valid only
    // between init() and cleanup().
    QLineEdit* field_ = nullptr;
    QLineEdit* other_ = nullptr;

    // The reader must exist before the command runs, since its result is taken as soon as
    // HandleCommand returns. OpenDetailsFirst likewise has to be called beforehand.
    ShownBox Dispatch(const std::function<void()>& command, bool openDetails = false) {
        ModalBoxReader reader;
        if (openDetails) {
            reader.OpenDetailsFirst();
        }
        sorvane::platform::Application->HandleCommand(command);
        return reader.Box();
    }

private slots:
    void initTestCase() {
        application_ = std::make_unique<sorvane::platform::TApplication>();
        application_->Initialize();
        // The tests that compare box.title rely on this title staying set for the whole run.
        application_->SetTitle(kTitle);
    }

    void init() {
        window_ = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window_.get());
        other_ = new QLineEdit(window_.get());
        field_ = new QLineEdit(window_.get());
        layout->addWidget(other_);
        layout->addWidget(field_);
        window_->show();
        window_->activateWindow();
        // hasFocus() is true only in the active window, so activation is awaited before the focus
        // is set and checked. Focus goes to the second edit, which lets the focus test tell a
        // restored focus from one that merely lands on the first control.
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        field_->setFocus();
        QTRY_VERIFY(field_->hasFocus());
    }

    void cleanup() { window_.reset(); }

    // The closing-period rule itself is sorvane::core::ErrorText's, tested with the
    // core; these rows only show that the box applies it, both ways.
    void aMessageShowsWithItsClosingPeriodRule_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a letter beyond ASCII gets a period") << "Fehler ä"
                                                             << "Fehler ä.";
        QTest::newRow("a period is not doubled") << "Stopped."
                                                 << "Stopped.";
    }
    void aMessageShowsWithItsClosingPeriodRule() {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        const ShownBox box =
            Dispatch([&] { throw sorvane::core::EConvertError(message.toStdString()); });
        QVERIFY(box.shown);
        QCOMPARE(box.text, shown);
        QCOMPARE(box.title, kTitle);
    }

    void theBoxIsAModalStopBoxWithOneOkButton() {
        const ShownBox box =
            Dispatch([] { throw sorvane::core::EConvertError("'abc' is not a number"); });
        QVERIFY(box.shown);
        QCOMPARE(box.icon, QMessageBox::Critical);
        // Comparing the whole list fixes the number of buttons as well as the label.
        QCOMPARE(box.buttons, QStringList{QStringLiteral("OK")});
        QCOMPARE(box.modality, Qt::ApplicationModal);
    }

    void markupInAMessageIsShownAsWritten() {
        const ShownBox box =
            Dispatch([] { throw sorvane::core::EConvertError("'<b>1</b>' is bad"); });
        QVERIFY(box.shown);
        // The format is checked besides the string, because a string with its tags intact could
        // still be drawn as bold text if the box took it for rich text.
        QCOMPARE(box.textFormat, Qt::PlainText);
        QCOMPARE(box.text, QStringLiteral("'<b>1</b>' is bad."));
    }

    void anAbortIsDroppedWithoutABox() {
        bool ran = false;
        // Dispatch would read the result straight after the command, so this case keeps its own
        // reader alive through a wait. The lambda ends the reader's life before the checks.
        const ShownBox box = [&] {
            ModalBoxReader reader(300);
            sorvane::platform::Application->HandleCommand([&] {
                ran = true;
                throw sorvane::core::EAbort("never shown");
            });
            // qWait goes on processing events for 350 ms, longer than the 300 given to the reader,
            // so a box that came up with a delay would not be missed by an early look.
            QTest::qWait(350);
            return reader.Box();
        }();
        // Without this check, a command that never ran would pass as an abort that was dropped.
        QVERIFY(ran);
        QVERIFY(!box.shown);
    }

    void anErrorOfAnotherKindShowsAnEmptyBox() {
        const ShownBox box = Dispatch([] { throw std::runtime_error("not one of ours"); });
        QVERIFY(box.shown);
        // The what() text of a foreign exception does not reach the user: the box comes up with
        // the title alone.
        QCOMPARE(box.text, QString());
        QCOMPARE(box.title, kTitle);
    }

    void runningOutOfMemoryIsReportedAndTheLoopGoesOn() {
        const ShownBox box = Dispatch([] { throw std::bad_alloc(); });
        QVERIFY(box.shown);
        // std::bad_alloc is no Sorvane error either, yet it gets a fixed text instead of the empty
        // box that std::runtime_error ends in.
        QCOMPARE(box.text, QStringLiteral("Out of memory."));
        QCOMPARE(box.icon, QMessageBox::Critical);
        bool nextRan = false;
        sorvane::platform::Application->HandleCommand([&] { nextRan = true; });
        QVERIFY(nextRan);
    }

    void aMegabyteMessageStillFitsOnTheScreenWithOkReachable_data() {
        QTest::addColumn<bool>("openDetails");
        QTest::newRow("as it opens") << false;
        QTest::newRow("with the full text open") << true;
    }
    void aMegabyteMessageStillFitsOnTheScreenWithOkReachable() {
        QFETCH(bool, openDetails);
        // 1 << 20 is 1,048,576 digits without a single space, so ordinary word wrapping finds no
        // place to break them.
        const std::string pasted(1 << 20, '7');
        const std::string message = "'" + pasted + "' is not a valid floating point value";
        const ShownBox box =
            Dispatch([&] { throw sorvane::core::EConvertError(message); }, openDetails);
        QVERIFY(box.shown);
        if (openDetails) {
            // The full text opened and the box still answered. How fast it
            // opens is no assertion: a loaded machine took over ten seconds.
            QVERIFY(box.detailsMs >= 0);
        }
        QVERIFY2(box.screen.contains(box.geometry),
                 qPrintable(QStringLiteral("box %1x%2 on screen %3x%4")
                                .arg(box.geometry.width())
                                .arg(box.geometry.height())
                                .arg(box.screen.width())
                                .arg(box.screen.height())));
        // An empty rectangle could lie inside the box and still offer nothing to click, so the
        // button must have an area too.
        QVERIFY(!box.okGeometry.isEmpty());
        QVERIFY(box.geometry.contains(box.okGeometry));
        // The reader sees where the text starts and how it ends.
        QString text = box.text;
        // Break opportunities may stand anywhere among the digits. With them removed, the prefix
        // can be matched and the size limit counts only the other characters.
        text.remove(QChar(u'\u200B'));
        QVERIFY(text.startsWith(QStringLiteral("'7777777777")));
        QVERIFY(text.endsWith(QStringLiteral("' is not a valid floating point value.")));
        QVERIFY(text.size() < 1000);
        // What was cut out can still be read and copied.
        QCOMPARE(box.detailedText, QString::fromStdString(message) + u'.');
    }

    // Each long message puts a character of several UTF-16 units across the
    // places where a cut by count would fall (160 units in, 160 from the
    // end) and into runs long enough to need break opportunities.
    void aShortenedOrBrokenTextNeverSplitsACharacter_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("shortened");
        // With 159 units in front, the first character of the run starts at index 159 and position
        // 160 falls inside it.
        const QString start(159, u'x');
        // Each run is 600 units long: 300 characters of 2 units, 150 of 4 or 75 of 8. With the 159
        // before it and the 5 of kEnd, a message has 764 units, so the cut counted from the end
        // falls at 604. That is 445 units into the run, which leaves a remainder of 1, 1 or 5 for
        // those sizes and so lies inside a character. A new row has to keep this property.
        const auto row = [&](const char* name, const QString& character, int count) {
            QTest::newRow(name) << start + character.repeated(count) + kEnd << true;
        };
        row("surrogate pairs", QStringLiteral("\U0001F3B5"), 300);
        row("a letter and its accent", QStringLiteral("e\u0301"), 300);
        row("a letter under three accents", QStringLiteral("a\u0301\u0308\u0323"), 150);
        row("flags of two regional indicators", QStringLiteral("\U0001F1E9\U0001F1EA"), 150);
        row("an emoji with a skin tone", QStringLiteral("\U0001F44D\U0001F3FD"), 150);
        row("a family joined by zero-width joiners",
            QStringLiteral("\U0001F469\u200D\U0001F469\u200D\U0001F467"), 75);
        // 205 units in all: shown whole, but the run still needs break opportunities.
        QTest::newRow("accents in a text too short to cut")
            << QStringLiteral("e\u0301").repeated(100) + kEnd << false;
    }
    void aShortenedOrBrokenTextNeverSplitsACharacter() {
        QFETCH(QString, message);
        QFETCH(bool, shortened);
        // Checks the row itself first: if a plain cut by count fell between characters, the row
        // would prove nothing.
        if (shortened) {
            QVERIFY(!IsGraphemeBoundary(message, 160));
            QVERIFY(!IsGraphemeBoundary(message, message.size() - 160));
        }
        const ShownBox box =
            Dispatch([&] { throw sorvane::core::EConvertError(message.toStdString()); });
        QVERIFY(box.shown);
        QVERIFY(box.text.isValidUtf16());

        // Splits the shown text into its characters and the places of its breaks, counted in the
        // text without them. For "ab", a zero-width space and "cd", plain is "abcd" and breaks
        // holds 2. No row contains U+200B, so each one found was added on the way to the box.
        QString plain;
        QList<qsizetype> breaks;
        for (const QChar c : box.text) {
            if (c == kZeroWidthSpace) {
                breaks.append(plain.size());
            } else {
                plain += c;
            }
        }
        // With no breaks the loop below would pass without checking anything.
        QVERIFY(!breaks.isEmpty());
        for (const qsizetype at : breaks) {
            QVERIFY2(IsGraphemeBoundary(plain, at), qPrintable(QString::number(at)));
        }

        // The message already ends in a period, so the shown text must equal it exactly, and with
        // nothing cut there is no detailed text.
        if (!shortened) {
            QCOMPARE(plain, message);
            QCOMPARE(box.detailedText, QString());
            return;
        }
        // No row contains an ellipsis, so the first one found marks the cut.
        const qsizetype ellipsis = plain.indexOf(QChar(u'\u2026'));
        QVERIFY(ellipsis > 0);
        const QString head = plain.left(ellipsis);
        const QString tail = plain.mid(ellipsis + 1);
        QVERIFY(message.startsWith(head));
        QVERIFY(message.endsWith(tail));
        // The tail must reach back into the run; a tail of " end." alone would not test the second
        // cut.
        QVERIFY(tail.size() > kEnd.size());
        // Both cuts are checked in the original message, where the neighbouring units are still
        // present: the head ends at its own size, and the tail begins that many units before the
        // end.
        QVERIFY(IsGraphemeBoundary(message, head.size()));
        QVERIFY(IsGraphemeBoundary(message, message.size() - tail.size()));
        QVERIFY(head.size() + tail.size() < message.size());
        QCOMPARE(box.detailedText, message);
    }

    // The user's text may hold any bidirectional control; the words of the
    // message after it keep their order and stay right of the opening quote.
    void theUsersTextCannotReorderTheMessageAroundIt_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("a right-to-left override") << QStringLiteral("12\u202E34");
        QTest::newRow("an override and an embedding left open") << QStringLiteral("\u202B1\u202E2");
        QTest::newRow("a pop of an isolate it never opened, then an override")
            << QStringLiteral("\u2069\u202E5");
        QTest::newRow("isolates it leaves open") << QStringLiteral("\u2067\u2068\u05D0\u05D1");
        QTest::newRow("an override after a paragraph separator")
            << QStringLiteral("1\u2029\u202E2");
        // These last two rows hold no control characters. Right-to-left letters and Arabic-Indic
        // digits influence the order of neutral neighbours, such as the closing quote, by
        // themselves.
        QTest::newRow("Hebrew letters and digits") << QStringLiteral("\u05E9\u05DC\u05D5\u05DD 5");
        QTest::newRow("Arabic-Indic digits") << QStringLiteral("\u0661\u0662");
    }
    void theUsersTextCannotReorderTheMessageAroundIt() {
        QFETCH(QString, typed);
        const QString rest = QStringLiteral("' is not a valid floating point value.");
        // rest carries the period that the box adds, so the thrown message goes without it.
        const QString message = u'\'' + typed + rest.chopped(1);
        const ShownBox box =
            Dispatch([&] { throw sorvane::core::EConvertError(message.toStdString()); });
        QVERIFY(box.shown);
        QCOMPARE(box.textFormat, Qt::PlainText);
        // Every character the user typed is shown, as typed.
        QCOMPARE(Visible(box.text), Visible(message + u'.'));
        // The raw text is compared here, so nothing may be inserted within or after these words.
        // The index restStart below depends on that.
        QVERIFY(box.text.endsWith(rest));

        // A paragraph separator starts the layout afresh; the last paragraph
        // holds the message's words.
        const qsizetype paragraph = box.text.lastIndexOf(QChar(u'\u2029'));
        // Without a separator lastIndexOf gives -1, and mid(0) takes the whole text.
        const QString last = box.text.mid(paragraph + 1);
        const QList<qreal> x = CursorPositions(last);
        const qsizetype restStart = last.size() - rest.size();
        // Strictly growing cursor positions mean that the words run left to right in their logical
        // order.
        for (qsizetype i = restStart + 1; i < last.size(); ++i) {
            QVERIFY2(
                x[i] > x[i - 1],
                qPrintable(QStringLiteral("character %1 of \"%2\"").arg(i - restStart).arg(rest)));
        }
        // Only an undivided text has the opening quote in the measured paragraph. It must come
        // first, and everything after it must stand to its right.
        if (paragraph < 0) {
            QCOMPARE(box.text.at(0), QChar(u'\''));
            for (qsizetype i = 1; i < last.size(); ++i) {
                QVERIFY2(x[0] < x[i], qPrintable(QString::number(i)));
            }
        }
    }

    void theFocusReturnsToTheControlThatHadIt() {
        field_->setText(QStringLiteral("abc"));
        const ShownBox box = Dispatch([] { throw sorvane::core::EConvertError("bad"); });
        QVERIFY(box.shown);
        // Focus comes back through window events, which may arrive after HandleCommand has
        // returned, so the check is retried.
        QTRY_VERIFY(field_->hasFocus());
        QCOMPARE(QApplication::activeWindow(), window_.get());
        QCOMPARE(field_->text(), QStringLiteral("abc"));
    }

    void theLoopGoesOnAfterTheBox() {
        const ShownBox first = Dispatch([] { throw sorvane::core::EConvertError("first"); });
        bool secondRan = false;
        sorvane::platform::Application->HandleCommand([&] { secondRan = true; });
        QVERIFY(first.shown);
        QVERIFY(secondRan);
    }
};

// The macro creates the QApplication before any slot runs. The moc file is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_MAIN(ErrorBoxTest)
#include "tst_error_box.moc"
