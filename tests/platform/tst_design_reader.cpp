// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
// Building a form from its stored design, and refusing a design that names
// what the layer does not know.

#include "sorvane/platform/EDesignError.h"
#include "sorvane/platform/TApplication.h"
#include "sorvane/platform/TEdit.h"
#include "sorvane/platform/TForm.h"
#include "sorvane/platform/TLabel.h"
#include "sorvane/platform/TMainMenu.h"
#include "sorvane/platform/TMenuItem.h"

#include <QFontMetrics>
#include <QMenuBar>
#include <QTest>

namespace {

// Builds forms from a design text held in memory and checks the widgets, or the error, that
// result. Most tests make a fresh TTestForm, pass kFixture or a copy with one passage exchanged to
// ReadDesignText, and then look components up by name. The tests share one application object,
// created before the first of them; the last test makes its forms through it and so settles which
// form is the main one.
class TTestForm : public sorvane::platform::TForm {
public:
    TTestForm() {
        // Registered during construction, so the name is known before ReadDesignText binds the
        // menu item's OnClick to it. A name without a handler fails the reading, as the "unknown
        // handler" row expects.
        RegisterHandler("ItemClick",
                        [this](sorvane::platform::TComponent* sender) { clicked = sender; });
    }
    // Has to agree with the class on the design's first line; a design for another class is
    // refused.
    const char* ClassName() const override { return "TTestForm"; }

    // Stays null until the handler runs, so comparing it with the item shows both that the click
    // arrived and who sent it.
    sorvane::platform::TComponent* clicked = nullptr;
};

// A small design with one of each kind the reader must wire: a control, a
// menu item bound to a handler, the form's menu given by name.
const char* const kFixture = R"(object Form: TTestForm
  Caption = 'Fixture'
  ClientWidth = 200
  ClientHeight = 100
  Color = clNavy
  Font.Height = -12
  Font.Name = 'Times New Roman'
  Menu = Menu1
  PixelsPerInch = 96
  TextHeight = 15
  object Label1: TLabel
    Left = 10
    Top = 20
    Caption = 'It''s'#33
    Color = clLime
  end
  object Edit1: TEdit
    Left = 50
    Top = 60
    Width = 80
    Height = 23
    Text = '0'
  end
  object Menu1: TMainMenu
    object Item1: TMenuItem
      Caption = 'Go'
      OnClick = ItemClick
    end
  end
end
)";

// Exchanges the first occurrence only and returns a changed copy. A passage that is not there
// throws, since a test would otherwise go on with the unchanged fixture and prove nothing.
std::string Replaced(const std::string& text, const std::string& from, const std::string& to) {
    std::string result = text;
    const auto at = result.find(from);
    if (at == std::string::npos) {
        throw std::logic_error("fixture line not found: " + from);
    }
    return result.replace(at, from.size(), to);
}

} // namespace

class DesignReaderTest : public QObject {
    Q_OBJECT

private:
    // Kept for the whole run, because the last test creates its forms through it.
    std::unique_ptr<sorvane::platform::TApplication> application_;

private slots:
    void initTestCase() {
        application_ = std::make_unique<sorvane::platform::TApplication>();
        application_->Initialize();
    }

    void aDesignBuildsItsControlsAndBindsItsHandlers() {
        TTestForm form;
        form.ReadDesignText(kFixture, "fixture.design");
        QCOMPARE(form.windowTitle(), QStringLiteral("Fixture"));
        QCOMPARE(form.ClientArea()->size(), QSize(200, 100));

        auto* label = form.Component<sorvane::platform::TLabel>("Label1");
        // A doubled quote inside the text stands for one quote and #33 adds character 33, the
        // exclamation mark, so 'It''s'#33 reads as It's!
        QCOMPARE(label->Caption(), QStringLiteral("It's!"));
        QCOMPARE(label->Widget()->pos(), QPoint(10, 20));
        QCOMPARE(label->Color(), sorvane::platform::clLime);

        auto* edit = form.Component<sorvane::platform::TEdit>("Edit1");
        QCOMPARE(edit->Widget()->geometry(), QRect(50, 60, 80, 23));
        QCOMPARE(edit->Text(), QStringLiteral("0"));

        auto* menu = form.Component<sorvane::platform::TMainMenu>("Menu1");
        QCOMPARE(form.menuBar(), menu->MenuBar());
        auto* item = form.Component<sorvane::platform::TMenuItem>("Item1");
        // Triggering the action stands in for a user choosing the menu item; the handler must have
        // run by the time the call returns.
        item->Action()->trigger();
        QCOMPARE(form.clicked, item);
    }

    // One sign, written right before the digits, is part of the number.
    void aNumberMayCarryOneSign() {
        TTestForm plus;
        plus.ReadDesignText(Replaced(kFixture, "Left = 10", "Left = +10"), "fixture.design");
        QCOMPARE(plus.Component<sorvane::platform::TLabel>("Label1")->Widget()->pos().x(), 10);
        TTestForm minus;
        minus.ReadDesignText(Replaced(kFixture, "Left = 10", "Left = -10"), "fixture.design");
        QCOMPARE(minus.Component<sorvane::platform::TLabel>("Label1")->Widget()->pos().x(), -10);
    }

    // The lookup throws both for a known name asked for as the wrong class and for an unknown
    // name, so the other tests use its result without a null check.
    void aComponentOfAnotherClassIsNotFoundByName() {
        TTestForm form;
        form.ReadDesignText(kFixture, "fixture.design");
        QVERIFY_THROWS_EXCEPTION(sorvane::core::Exception,
                                 form.Component<sorvane::platform::TEdit>("Label1"));
        QVERIFY_THROWS_EXCEPTION(sorvane::core::Exception,
                                 form.Component<sorvane::platform::TLabel>("Label9"));
    }

    void aDesignThatCannotBeBuiltFailsNamingItsLine_data() {
        // The text columns are std::string, while a bare literal streamed into a row would be
        // stored as a QString; the rows therefore construct their strings explicitly.
        QTest::addColumn<std::string>("from");
        QTest::addColumn<std::string>("to");
        // Lines count from 1 at "object Form", which puts Label1 on 11, Edit1 on 17 and Menu1 on
        // 24. A line added to or removed from kFixture shifts the expected numbers of the rows
        // after it.
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("reason");
        QTest::newRow("unknown class")
            << std::string("object Label1: TLabel") << std::string("object Label1: TLable") << 11
            << "unknown class \"TLable\"";
        QTest::newRow("unknown property")
            << std::string("    Top = 20") << std::string("    Topp = 20") << 13
            << "unknown property \"Topp\" of TLabel";
        QTest::newRow("unknown colour")
            << std::string("    Color = clLime") << std::string("    Color = clLemon") << 15
            << "unknown value clLemon of property \"Color\"";
        QTest::newRow("unknown font style")
            << std::string("  Font.Height = -12") << std::string("  Font.Style = [fsBlink]") << 6
            << "unknown value [fsBlink] of property \"Font.Style\"";
        QTest::newRow("value of the wrong kind")
            << std::string("    Left = 50") << std::string("    Left = 'fifty'") << 18
            << "property \"Left\" expects a whole number, not 'fifty'";
        QTest::newRow("unknown handler")
            << std::string("OnClick = ItemClick") << std::string("OnClick = ItemClik") << 27
            << "unknown handler \"ItemClik\"";
        QTest::newRow("unknown menu")
            << std::string("  Menu = Menu1") << std::string("  Menu = Menu2") << 8
            << "no main menu named \"Menu2\"";
        QTest::newRow("a control inside a menu")
            << std::string("    object Item1: TMenuItem") << std::string("    object Item1: TLabel")
            << 25 << "TMainMenu cannot hold TLabel";
        QTest::newRow("a second component of one name")
            << std::string("object Edit1: TEdit") << std::string("object Label1: TEdit") << 17
            << "a second component named \"Label1\"";
        QTest::newRow("unterminated text")
            << std::string("Caption = 'Go'") << std::string("Caption = 'Go") << 26
            << "unterminated text";
        QTest::newRow("text after a value")
            << std::string("Left = 10") << std::string("Left = 10 px") << 12
            << "unexpected text after the value of \"Left\"";
        QTest::newRow("a doubled minus") << std::string("Left = 10") << std::string("Left = --5")
                                         << 12 << "expected a whole number";
        QTest::newRow("a plus before a minus")
            << std::string("    Top = 20") << std::string("    Top = +-7") << 13
            << "expected a whole number";
        QTest::newRow("a space between sign and digits")
            << std::string("  Font.Height = -12") << std::string("  Font.Height = - 9") << 6
            << "expected a whole number";
        QTest::newRow("an object of another form")
            << std::string("object Form: TTestForm") << std::string("object Form: TOtherForm") << 1
            << "the design is of class \"TOtherForm\", not TTestForm";
        QTest::newRow("a missing end") << std::string("  end\nend\n") << std::string("  end\n")
                                       << 30 << "\"Form\" has no \"end\"";
    }
    void aDesignThatCannotBeBuiltFailsNamingItsLine() {
        QFETCH(std::string, from);
        QFETCH(std::string, to);
        QFETCH(int, line);
        QFETCH(QString, reason);
        TTestForm form;
        try {
            form.ReadDesignText(Replaced(kFixture, from, to), "fixture.design");
            QFAIL("the design was accepted");
        } catch (const sorvane::platform::EDesignError& error) {
            QCOMPARE(QString::fromStdString(error.message()),
                     QStringLiteral("fixture.design, line %1: %2").arg(line).arg(reason));
        }
    }

    // A label gets caption and font one property at a time, in whatever order
    // the design lists them; its size must follow what it ends up with.
    void aLabelIsSizedByItsFinalCaptionAndFont_data() {
        QTest::addColumn<std::string>("properties");
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<QString>("measured");
        // A valid size is the expected one as it stands; an empty QSize() has the label measured
        // from `measured` and the font instead.
        QTest::addColumn<QSize>("designed");
        const std::string bigBold = "    Font.Height = -19\n"
                                    "    Font.Name = 'MS Sans Serif'\n"
                                    "    Font.Style = [fsBold]\n";
        // The label names no font here, so it is expected to take the form's, 12 pixels high.
        QTest::newRow("the form's font")
            << std::string("    Caption = 'Wide caption'\n") << "Times New Roman" << 12 << false
            << "Wide caption" << QSize();
        QTest::newRow("font after the caption")
            << "    Caption = 'Wide caption'\n" + bigBold << "MS Sans Serif" << 19 << true
            << "Wide caption" << QSize();
        QTest::newRow("caption after the font")
            << bigBold + "    Caption = 'Wide caption'\n"
            << "MS Sans Serif" << 19 << true << "Wide caption" << QSize();
        // Without a caption the expected width is that of one space, so the label does not shrink
        // to nothing.
        QTest::newRow("no caption: one space of the font")
            << bigBold << "MS Sans Serif" << 19 << true << " " << QSize();
        // AutoSize comes last on purpose: the caption and font set before it must not leave a
        // measured size in place of the designed 100 by 30.
        QTest::newRow("no automatic size: as designed, whatever the order")
            << "    Width = 100\n    Height = 30\n    Caption = 'Wide caption'\n" + bigBold +
                   "    AutoSize = False\n"
            << "MS Sans Serif" << 19 << true << QString() << QSize(100, 30);
    }
    void aLabelIsSizedByItsFinalCaptionAndFont() {
        QFETCH(std::string, properties);
        QFETCH(QString, family);
        QFETCH(int, pixels);
        QFETCH(bool, bold);
        QFETCH(QString, measured);
        QFETCH(QSize, designed);
        TTestForm form;
        // The label's caption line gives way to the row's properties, which may be several lines
        // or leave the caption out.
        form.ReadDesignText(Replaced(kFixture, "    Caption = 'It''s'#33\n", properties),
                            "fixture.design");
        auto* label = form.Component<sorvane::platform::TLabel>("Label1");
        // A negative font height is a size in pixels, hence the changed sign against `pixels`.
        QCOMPARE(label->Font().Height(), -pixels);
        QFont font(family);
        font.setPixelSize(pixels);
        font.setBold(bold);
        const QFontMetrics metrics(font);
        const QSize expected = designed.isValid()
                                   ? designed
                                   : QSize(metrics.horizontalAdvance(measured), metrics.height());
        QCOMPARE(label->Widget()->size(), expected);
        QCOMPARE(label->Widget()->pos(), QPoint(10, 20));
    }

    // The misspelt class comes after Label1, so the reading breaks off in the middle of the form,
    // and Loading must be false again although the normal end was not reached.
    void aDesignThatFailsToBuildEndsItsLoadingState() {
        TTestForm form;
        QVERIFY_THROWS_EXCEPTION(
            sorvane::platform::EDesignError,
            form.ReadDesignText(Replaced(kFixture, "object Edit1: TEdit", "object Edit1: TEdt"),
                                "fixture.design"));
        QVERIFY(!form.Loading());
    }

    // The design's captions are written for its faces, but a user may type or
    // paste any character into the field: there, and only there, Qt may take
    // it from another face.
    void onlyTheInputFieldTakesMissingCharactersFromOtherFaces() {
        const auto merges = [](const sorvane::platform::TControl* control) {
            // The strategy is a set of flags: merging is allowed as long as the NoFontMerging bit
            // is clear.
            return (control->Widget()->font().styleStrategy() & QFont::NoFontMerging) == 0;
        };
        // The second design gives the field a font property of its own, which must not cost it the
        // permission to merge.
        const std::string withOwnFont =
            Replaced(kFixture, "    Text = '0'\n", "    Text = '0'\n    Font.Height = -13\n");
        for (const std::string& design : {std::string(kFixture), withOwnFont}) {
            TTestForm form;
            form.ReadDesignText(design, "fixture.design");
            QVERIFY(merges(form.Component<sorvane::platform::TEdit>("Edit1")));
            QVERIFY(!merges(form.Component<sorvane::platform::TLabel>("Label1")));
        }
    }

    void aDenserScreenScalesFontThenPlacesByTheNewTextHeight() {
        TTestForm form;
        form.ReadDesignText(kFixture, "fixture.design");
        form.ScaleToDensity(192);
        // The font follows the ratio of the densities: -12 * 192 / 96 is -24.
        QCOMPARE(form.Font().Height(), -24);
        QFont scaled(QStringLiteral("Times New Roman"));
        scaled.setPixelSize(24);
        const int textHeight = QFontMetrics(scaled).height();
        // The expected places below are computed from this measured height, so a font of an
        // unlikely height is stopped here before it can distort them.
        QVERIFY2(textHeight >= 26 && textHeight <= 32, "the fixture font's height is implausible");
        // Places follow the measured text height over the design's TextHeight of 15, not the
        // density ratio of 2. Adding 7 rounds to the nearest whole number: at a height of 28, 23
        // becomes (644 + 7) / 15 = 43, where plain division would give 42.
        const auto scale = [&](int value) { return (value * textHeight + 7) / 15; };
        auto* edit = form.Component<sorvane::platform::TEdit>("Edit1");
        QCOMPARE(edit->Widget()->geometry(), QRect(scale(50), scale(60), scale(80), scale(23)));
        QCOMPARE(form.ClientArea()->size(), QSize(scale(200), scale(100)));
        auto* label = form.Component<sorvane::platform::TLabel>("Label1");
        QCOMPARE(label->Widget()->pos(), QPoint(scale(10), scale(20)));
        QCOMPARE(label->Font().Height(), -24);
    }

    // 96 is the design's own PixelsPerInch, so neither the font nor the places may change, even if
    // the 12 pixel font does not measure exactly the 15 the design states.
    void theDesignedDensityLeavesTheFormAsDesigned() {
        TTestForm form;
        form.ReadDesignText(kFixture, "fixture.design");
        form.ScaleToDensity(96);
        QCOMPARE(form.ClientArea()->size(), QSize(200, 100));
        QCOMPARE(form.Font().Height(), -12);
    }

    // Last, because it gives the application its main form. The main form must
    // stay a normal window that the taskbar lists; a tool window beside it may
    // be a utility window.
    void aToolWindowBorderIsAUtilityWindowOnlyBesideTheMainForm() {
        const std::string design = Replaced(kFixture, "  Menu = Menu1\n",
                                            "  Menu = Menu1\n  BorderStyle = bsToolWindow\n");
        TTestForm* main = nullptr;
        TTestForm* beside = nullptr;
        // The order counts: the form created first becomes the main form, and both must exist
        // before their designs are read.
        application_->CreateForm(main);
        application_->CreateForm(beside);
        QCOMPARE(application_->MainForm(), main);
        main->ReadDesignText(design, "fixture.design");
        beside->ReadDesignText(design, "fixture.design");
        for (TTestForm* form : {main, beside}) {
            const Qt::WindowFlags flags = form->windowFlags();
            QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
            QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
            QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
            QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
            // Equal minimum and maximum sizes mean that the user cannot resize the window.
            QCOMPARE(form->minimumSize(), form->maximumSize());
        }
        // The mask strips the hint flags and leaves the window type. The types are compared whole
        // because Qt::Tool contains the bit of Qt::Window, so testing for that flag would succeed
        // for both forms.
        QCOMPARE(main->windowFlags() & Qt::WindowType_Mask, Qt::Window);
        QCOMPARE(beside->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    }
};

// Creates the Qt application before the tests run, which widgets need before they can be
// constructed.
QTEST_MAIN(DesignReaderTest)
#include "tst_design_reader.moc"
