// The error box that a failing menu command ends in, read from the real
// modal dialog.

#include "ModalBoxReader.h"

#include "core/EAbort.h"
#include "core/EConvertError.h"
#include "platform/TApplication.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <memory>
#include <stdexcept>

class ErrorBoxTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<platform::TApplication> application_;
    std::unique_ptr<QWidget> window_;
    QLineEdit* field_ = nullptr;
    QLineEdit* other_ = nullptr;

    ShownBox Dispatch(const std::function<void()>& command) {
        ModalBoxReader reader;
        platform::Application->HandleCommand(command);
        return reader.Box();
    }

private slots:
    void initTestCase() {
        application_ = std::make_unique<platform::TApplication>();
        application_->Initialize();
        application_->SetTitle(QStringLiteral("Calculation of the block of the timbre"));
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
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        field_->setFocus();
        QTRY_VERIFY(field_->hasFocus());
    }

    void cleanup() { window_.reset(); }

    void aMessageShowsWithItsClosingPeriodRule_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a letter gets a period") << "Floating point overflow"
                                                << "Floating point overflow.";
        QTest::newRow("a digit gets a period") << "value 5"
                                               << "value 5.";
        QTest::newRow("a quote mark is below the period") << "'x'"
                                                          << "'x'";
        QTest::newRow("a period is not doubled") << "Stopped."
                                                 << "Stopped.";
        QTest::newRow("an exclamation mark stays") << "Stop!"
                                                   << "Stop!";
        QTest::newRow("a dash stays") << "range 1-"
                                      << "range 1-";
        QTest::newRow("a trailing space stays") << "blank "
                                                << "blank ";
        QTest::newRow("a slash is above the period") << "a/b/"
                                                     << "a/b/.";
        QTest::newRow("a letter beyond ASCII gets a period") << "Fehler ä"
                                                             << "Fehler ä.";
        QTest::newRow("a character beyond the BMP gets a period")
            << QStringLiteral("note \U0001F3B5") << QStringLiteral("note \U0001F3B5.");
        QTest::newRow("an empty message shows an empty box") << ""
                                                             << "";
    }
    void aMessageShowsWithItsClosingPeriodRule() {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        const ShownBox box = Dispatch([&] { throw core::EConvertError(message.toStdString()); });
        QVERIFY(box.shown);
        QCOMPARE(box.text, shown);
        QCOMPARE(box.title, QStringLiteral("Calculation of the block of the timbre"));
    }

    void theBoxIsAModalStopBoxWithOneOkButton() {
        const ShownBox box = Dispatch([] { throw core::EConvertError("'abc' is not a number"); });
        QVERIFY(box.shown);
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.buttons, QStringList{QStringLiteral("OK")});
        QCOMPARE(box.modality, Qt::ApplicationModal);
    }

    void markupInAMessageIsShownAsWritten() {
        const ShownBox box = Dispatch([] { throw core::EConvertError("'<b>1</b>' is bad"); });
        QVERIFY(box.shown);
        QCOMPARE(box.textFormat, Qt::PlainText);
        QCOMPARE(box.text, QStringLiteral("'<b>1</b>' is bad."));
    }

    void anAbortIsDroppedWithoutABox() {
        bool ran = false;
        const ShownBox box = [&] {
            ModalBoxReader reader(300);
            platform::Application->HandleCommand([&] {
                ran = true;
                throw core::EAbort("never shown");
            });
            QTest::qWait(350);
            return reader.Box();
        }();
        QVERIFY(ran);
        QVERIFY(!box.shown);
    }

    void anErrorOfAnotherKindShowsAnEmptyBox() {
        const ShownBox box = Dispatch([] { throw std::runtime_error("not one of ours"); });
        QVERIFY(box.shown);
        QCOMPARE(box.text, QString());
        QCOMPARE(box.title, QStringLiteral("Calculation of the block of the timbre"));
    }

    void aMegabyteMessageStillFitsOnTheScreenWithOkReachable() {
        const std::string pasted(1 << 20, '7');
        const std::string message = "'" + pasted + "' is not a valid floating point value";
        const ShownBox box = Dispatch([&] { throw core::EConvertError(message); });
        QVERIFY(box.shown);
        QVERIFY2(box.screen.contains(box.geometry),
                 qPrintable(QStringLiteral("box %1x%2 on screen %3x%4")
                                .arg(box.geometry.width())
                                .arg(box.geometry.height())
                                .arg(box.screen.width())
                                .arg(box.screen.height())));
        QVERIFY(!box.okGeometry.isEmpty());
        QVERIFY(box.geometry.contains(box.okGeometry));
        // The reader sees where the text starts and how it ends.
        QString text = box.text;
        text.remove(QChar(u'\u200B'));
        QVERIFY(text.startsWith(QStringLiteral("'7777777777")));
        QVERIFY(text.endsWith(QStringLiteral("' is not a valid floating point value.")));
        QVERIFY(text.size() < 1000);
    }

    void theFocusReturnsToTheControlThatHadIt() {
        field_->setText(QStringLiteral("abc"));
        const ShownBox box = Dispatch([] { throw core::EConvertError("bad"); });
        QVERIFY(box.shown);
        QTRY_VERIFY(field_->hasFocus());
        QCOMPARE(QApplication::activeWindow(), window_.get());
        QCOMPARE(field_->text(), QStringLiteral("abc"));
    }

    void theLoopGoesOnAfterTheBox() {
        const ShownBox first = Dispatch([] { throw core::EConvertError("first"); });
        bool secondRan = false;
        platform::Application->HandleCommand([&] { secondRan = true; });
        QVERIFY(first.shown);
        QVERIFY(secondRan);
    }
};

QTEST_MAIN(ErrorBoxTest)
#include "tst_error_box.moc"
