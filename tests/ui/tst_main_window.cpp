// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
// The main window as built from the design compiled into the program, and
// what it does when a user types and presses Alt+C.

#include "WindowFixture.h"

#include "sorvane/ui/Program.h"

#include "sorvane/platform/Enumerations.h"
#include "sorvane/platform/TApplication.h"
#include "sorvane/platform/TBevel.h"
#include "sorvane/platform/TImage.h"
#include "sorvane/platform/TMainMenu.h"
#include "sorvane/platform/TMenuItem.h"

#include "sorvane/platform/EDesignError.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>

namespace {

// Builds the real main window anew for each test and checks what a user can see of it and do with
// it, from geometry, colours and stacking to the menu, calculations and screen readers. One
// application object, made before the first window, serves the whole run. Input goes in as key
// events through Type and PressAltC; outcomes are read back from widgets, grabbed pixels or the
// modal box. Data functions supply the expected values, and several use a row's tag as the name of
// the control to look up.
const QString kTitle = QString::fromLatin1(sorvane::ui::kApplicationTitle);
// One empty string for each label that Results reads, Label9 to Label15. Lists are compared whole,
// so their length and order count too.
const QStringList kNoResults = {"", "", "", "", "", "", ""};
const QStringList k100 = {"10.00", "1.000", "6.00", "1.00", "0.0150", "0.0220", "0.2200"};
const QStringList k47 = {"4.70", "0.470", "2.82", "2.13", "0.0319", "0.0468", "0.4681"};
const QStringList k01 = {"0.01", "0.001", "0.01", "1000.00", "15.0000", "22.0000", "220.0000"};
const QString kAbc = QStringLiteral("'abc' is not a valid floating point value.");
const QString kOverflow = QStringLiteral("Floating point overflow.");

// An invalid colour that fills the column for images and bevels, whose colour is not compared.
const QColor kNone;
const QColor kLime(0, 255, 0);
const QColor kYellow(255, 255, 0);
const QColor kAqua(0, 255, 255);
const QColor kRed(255, 0, 0);
const QColor kWhite(255, 255, 255);
const QColor kNavy(0, 0, 128);

// Counts how often each pixel value occurs and returns the commonest. The ground of a label
// outnumbers the pixels of its letters, so this finds the ground without knowing where the text
// lies. The area must lie inside the image. On a tie the smaller QRgb wins, because the map is
// walked in key order and only a greater count replaces the best.
QColor MostFrequentColour(const QImage& image, const QRect& area) {
    QMap<QRgb, int> counts;
    // bottom() and right() of a QRect are the last row and column inside it, hence the inclusive
    // bounds: top 16 and height 15 cover rows 16 to 30.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            ++counts[image.pixel(x, y)];
        }
    }
    QRgb best = 0;
    // Below any real count, so the first entry is taken. An area without pixels leaves the map
    // empty and the result black.
    int bestCount = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > bestCount) {
            best = it.key();
            bestCount = it.value();
        }
    }
    return QColor(best);
}

// Counts exact matches only. Pixels blended by font smoothing differ from the text colour and are
// left out, so for drawn text the result is lower than the number of pixels the letters touch.
int CountColour(const QImage& image, const QRect& area, const QColor& colour) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            count += QColor(image.pixel(x, y)) == colour ? 1 : 0;
        }
    }
    return count;
}

} // namespace

// Qt Test runs the slots in order of declaration. A slot ending in _data fills the table for the
// slot of the same name, which then runs once per row, with init and cleanup around each run.
class MainWindowTest : public QObject {
    Q_OBJECT

private:
    // Declared before the window, so that it is destroyed after it: members go in reverse order.
    std::unique_ptr<sorvane::platform::TApplication> application_;
    std::unique_ptr<sorvane::ui::TSorvane> window_;

    // Finds a control by its design name, which lets data rows address controls by their tag.
    // Callers use the result without testing it, so the name must be one that the design gives to
    // a control.
    sorvane::platform::TControl* Control(const QString& name) const {
        return window_->Component<sorvane::platform::TControl>(name);
    }
    // Paints the client area with its children into an image. The origin is that of the client
    // area and not of the window, so at a device pixel ratio of 1 design coordinates can be used
    // directly, without adding the height of the menu bar. Each call paints again.
    QImage ClientPixels() const { return window_->ClientArea()->grab().toImage(); }

private slots:
    void initTestCase() {
        application_ = std::make_unique<sorvane::platform::TApplication>();
        application_->Initialize();
        // Error boxes are expected to carry this title; aSequenceOfInputsEndsAsDescribed compares
        // it.
        application_->SetTitle(kTitle);
    }

    // Each test and each data row starts from the designed state: input 0, empty results, hidden
    // warning. OpenWindow returns null when the window does not become active in time; a failure
    // here makes Qt Test skip the test body, which would otherwise dereference null.
    void init() {
        window_ = OpenWindow();
        QVERIFY(window_);
    }

    // Runs after a failed test as well, so an old window is gone before the next one asks to be
    // active.
    void cleanup() { window_.reset(); }

    // ---- The built window ------------------------------------------------

    // A tiling window manager may force the window to another size in spite
    // of its fixed one. The area beyond the design then shows the window's
    // navy (clNavy, RGB 0 0 128), not the style's grey, and the designed
    // client area is painted as before.
    void aWindowForcedToAnotherSizeShowsItsNavyBeyondTheDesign() {
        // The client area in window coordinates, because the grabs below take in the whole window,
        // including the menu bar above the client area.
        const QRect client(window_->ClientArea()->mapTo(window_.get(), QPoint(0, 0)),
                           window_->ClientArea()->size());
        const QImage designed = window_->grab().toImage();
        // Equal minimum and maximum sizes fix the window. Both limits must be lifted first, or
        // resize would be held to the designed size.
        window_->setMinimumSize(0, 0);
        window_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        const QSize forcedSize = window_->size() + QSize(90, 70);
        window_->resize(forcedSize);
        // The window system may apply a new size late, so this waits for it before the second
        // grab.
        QTRY_COMPARE(window_->size(), forcedSize);
        const QImage forced = window_->grab().toImage();
        QCOMPARE(forced.pixelColor(forced.width() - 4, forced.height() - 4), QColor(0, 0, 128));
        // With the client area at x 0 and 647 wide, right() is 646 and the sample lies at x 666,
        // within the 90 pixels added on the right.
        QCOMPARE(forced.pixelColor(client.right() + 20, client.center().y()), QColor(0, 0, 128));
        QCOMPARE(forced.copy(client), designed.copy(client));
    }

    // The design's tool-window border: a close button only and a fixed size,
    // but a normal window, so that the taskbar and Alt+Tab list it.
    void theWindowIsAFixedWindowWithOnlyACloseButton() {
        QCOMPARE(window_->windowTitle(), QStringLiteral("Sorvane"));
        QCOMPARE(window_->ClientArea()->size(), QSize(647, 302));
        QCOMPARE(window_->frameGeometry().topLeft(), QPoint(77, 134));
        QCOMPARE(window_->minimumSize(), window_->maximumSize());
        QCOMPARE(window_->ClientArea()->mapTo(window_.get(), QPoint(0, 0)),
                 QPoint(0, window_->menuBar()->height()));
        const Qt::WindowFlags flags = window_->windowFlags();
        // The type bits are compared as a whole, since dialogs and tool windows contain the
        // Qt::Window bit too and would pass a plain flag test.
        QCOMPARE(flags & Qt::WindowType_Mask, Qt::Window);
        // This hint turns off the default title bar hints, so that only the buttons asked for by
        // name remain.
        QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(!window_->windowIcon().isNull());
    }

    // One row per control, tagged with its design name. Places are in client coordinates. For
    // labels the size is a target with some slack, for the others it is exact. An empty face skips
    // the font checks.
    void eachControlIsAsDesigned_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QRect>("place");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QString>("face");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<Qt::CursorShape>("cursor");
        QTest::addColumn<bool>("visible");

        const QString circuitry = "Circuitry of the block of the timbre";
        const QString result = "Result calculation";
        const QString serif = "Liberation Serif";
        const QString sans = "Liberation Sans";
        const QString none;
        const auto cross = Qt::CrossCursor;
        // Each of these strings serves three times: as caption and hint of a label, and as hint of
        // the bevel on the same row.
        const QString l1 = "Resistance resistor R1 and R3 (at condition R1 = R3), kOm";
        const QString r2 = "Resistance of the resistor R2, kOm";
        const QString r4 = "Resistance of the resistor R4, kOm";
        const QString r5 = "Resistance of the resistor R5, kOm";
        const QString c1 = "Capacity of the capacitor C1, nF";
        const QString c2 = "Capacity of the capacitor C2, mkF";
        const QString c3 = "Capacity of the capacitor C3, mkF";
        const QString c4 = "Capacity of the capacitor C4, mkF";
        const QString warning = "Please, check the introduced resistance!";
        // clang-format off
        QTest::newRow("Image1")  << "TImage" << QRect(368, 80, 273, 217) << none << circuitry << kNone << none << 0 << false << Qt::ArrowCursor << true;
        QTest::newRow("Label1")  << "TLabel" << QRect(16, 16, 286, 15) << l1 << l1 << kLime << serif << 12 << false << cross << true;
        QTest::newRow("Bevel1")  << "TBevel" << QRect(365, 77, 258, 200) << none << circuitry << kNone << none << 0 << false << cross << true;
        QTest::newRow("Bevel2")  << "TBevel" << QRect(14, 14, 379, 17) << none << l1 << kNone << none << 0 << false << cross << true;
        QTest::newRow("Label2")  << "TLabel" << QRect(16, 80, 168, 15) << r2 << r2 << kYellow << serif << 12 << false << cross << true;
        QTest::newRow("Bevel3")  << "TBevel" << QRect(15, 78, 226, 17) << none << r2 << kNone << none << 0 << false << cross << true;
        QTest::newRow("Label3")  << "TLabel" << QRect(16, 112, 168, 15) << r4 << r4 << kYellow << serif << 12 << false << cross << true;
        QTest::newRow("Bevel4")  << "TBevel" << QRect(15, 111, 226, 16) << none << r4 << kNone << none << 0 << false << cross << true;
        QTest::newRow("Label4")  << "TLabel" << QRect(16, 144, 168, 15) << r5 << r5 << kYellow << serif << 12 << false << cross << true;
        QTest::newRow("Bevel5")  << "TBevel" << QRect(16, 144, 225, 15) << none << r5 << kNone << none << 0 << false << cross << true;
        QTest::newRow("Label5")  << "TLabel" << QRect(16, 176, 158, 15) << c1 << c1 << kYellow << serif << 12 << false << cross << true;
        QTest::newRow("Bevel6")  << "TBevel" << QRect(16, 176, 225, 15) << none << c1 << kNone << none << 0 << false << cross << true;
        QTest::newRow("Label6")  << "TLabel" << QRect(16, 208, 167, 15) << c2 << c2 << kYellow << serif << 12 << false << cross << true;
        QTest::newRow("Bevel7")  << "TBevel" << QRect(16, 208, 225, 15) << none << c2 << kNone << none << 0 << false << cross << true;
        QTest::newRow("Label7")  << "TLabel" << QRect(16, 240, 167, 15) << c3 << c3 << kYellow << serif << 12 << false << cross << true;
        QTest::newRow("Bevel8")  << "TBevel" << QRect(16, 240, 225, 15) << none << c3 << kNone << none << 0 << false << cross << true;
        QTest::newRow("Label8")  << "TLabel" << QRect(16, 272, 167, 15) << c4 << c4 << kYellow << serif << 12 << false << cross << true;
        QTest::newRow("Bevel9")  << "TBevel" << QRect(16, 272, 225, 15) << none << c4 << kNone << none << 0 << false << cross << true;
        // The result labels start without text, so only about 5 pixels of width are expected; they
        // grow once a result is set.
        QTest::newRow("Label9")  << "TLabel" << QRect(242, 79, 5, 16) << none << result << kAqua << sans << 13 << true << Qt::DragMoveCursor << true;
        QTest::newRow("Label10") << "TLabel" << QRect(242, 111, 5, 16) << none << result << kAqua << sans << 13 << true << Qt::DragMoveCursor << true;
        QTest::newRow("Label11") << "TLabel" << QRect(242, 144, 5, 16) << none << result << kAqua << sans << 13 << true << Qt::DragMoveCursor << true;
        QTest::newRow("Label12") << "TLabel" << QRect(242, 176, 5, 16) << none << result << kAqua << sans << 13 << true << Qt::DragMoveCursor << true;
        QTest::newRow("Label13") << "TLabel" << QRect(242, 208, 5, 16) << none << result << kAqua << sans << 13 << true << Qt::DragMoveCursor << true;
        QTest::newRow("Label14") << "TLabel" << QRect(242, 240, 5, 16) << none << result << kAqua << sans << 13 << true << Qt::DragMoveCursor << true;
        QTest::newRow("Label15") << "TLabel" << QRect(242, 272, 5, 16) << none << result << kAqua << sans << 13 << true << Qt::DragMoveCursor << true;
        // The one control that starts hidden.
        QTest::newRow("Label16") << "TLabel" << QRect(22, 42, 380, 24) << warning << warning << kRed << sans << 19 << true << Qt::WhatsThisCursor << false;
        QTest::newRow("Edit1")   << "TEdit"  << QRect(394, 12, 113, 23) << "0" << "Input given" << kWhite << serif << 13 << false << Qt::IBeamCursor << true;
        // clang-format on
    }
    void eachControlIsAsDesigned() {
        QFETCH(QString, kind);
        QFETCH(QRect, place);
        QFETCH(QString, text);
        QFETCH(QString, hint);
        QFETCH(QColor, colour);
        QFETCH(QString, face);
        QFETCH(int, pixels);
        QFETCH(bool, bold);
        QFETCH(Qt::CursorShape, cursor);
        QFETCH(bool, visible);

        sorvane::platform::TControl* control =
            Control(QString::fromLatin1(QTest::currentDataTag()));
        QWidget* widget = control->Widget();
        // Checked before anything else because the kind selects the static_cast below. A mismatch
        // ends the test here, before a control could be cast to the wrong class.
        QCOMPARE(QString::fromLatin1(control->ClassName()), kind);
        QCOMPARE(widget->pos(), place.topLeft());
        if (kind == "TLabel") {
            // Labels size themselves with the installed faces. Widths: within
            // two pixels for the metric-compatible serif, within 4 % for the
            // sans serif standing in for "MS Sans Serif"; heights: the faces'
            // line heights differ by up to three pixels.
            const int widthSlack = std::max(2, place.width() * 4 / 100);
            // The slack is whole-number arithmetic: 286 * 4 / 100 gives 11 pixels for Label1 and
            // 380 * 4 / 100 gives 15 for Label16, while an empty result label of width 5 gets 0
            // and falls back to 2.
            QVERIFY2(std::abs(widget->width() - place.width()) <= widthSlack,
                     qPrintable(QString::number(widget->width())));
            QVERIFY2(std::abs(widget->height() - place.height()) <= 3,
                     qPrintable(QString::number(widget->height())));
            QCOMPARE(static_cast<sorvane::platform::TLabel*>(control)->Caption(), text);
            QCOMPARE(sorvane::platform::ToQColor(control->Color()), colour);
        } else {
            QCOMPARE(widget->size(), place.size());
        }
        if (kind == "TEdit") {
            QCOMPARE(static_cast<sorvane::platform::TEdit*>(control)->Text(), text);
            QCOMPARE(widget->palette().color(QPalette::Base), colour);
            // The input field takes the focus by Tab and by click. The other controls refuse it,
            // so a click on a caption or bevel does not take the keyboard away from the field.
            QCOMPARE(widget->focusPolicy(), Qt::StrongFocus);
        } else {
            QCOMPARE(widget->focusPolicy(), Qt::NoFocus);
        }
        QCOMPARE(widget->toolTip(), hint);
        if (!face.isEmpty()) {
            // QFontInfo tells which font the system really chose, not which was asked for, so a
            // missing face shows up as another family.
            const QFontInfo font(widget->font());
            QCOMPARE(font.family(), face);
            QCOMPARE(font.pixelSize(), pixels);
            QCOMPARE(font.bold(), bold);
        }
        QCOMPARE(widget->cursor().shape(), cursor);
        QCOMPARE(widget->isVisible(), visible);
    }

    void theSchematicIsDrawnAtItsNaturalSizeInTheTopLeftCorner() {
        const auto* image = window_->Image1;
        // The picture is smaller than its 273 by 217 control. Drawn unscaled from the corner, its
        // pixel (x, y) must appear at client position (368 + x, 80 + y).
        QCOMPARE(image->Picture().size(), QSize(251, 193));
        const QImage pixels = ClientPixels();
        const QPoint corner(368, 80);
        // The four corners and the middle. The last pixel of a 251 by 193 picture is (250, 192). A
        // stretched, centred or shifted picture would put other pixels at these places.
        for (const QPoint& at :
             {QPoint(0, 0), QPoint(250, 0), QPoint(0, 192), QPoint(250, 192), QPoint(125, 96)}) {
            QCOMPARE(QColor(pixels.pixel(corner + at)), QColor(image->Picture().pixel(at)));
        }
        // Beyond the picture, inside the image area and the raised frame:
        // the window's ground.
        QCOMPARE(QColor(pixels.pixel(368 + 260, 80 + 210)), kNavy);
    }

    void labelsPaintTheirOwnGround_data() {
        QTest::addColumn<QColor>("colour");
        QTest::newRow("Label1") << kLime;
        QTest::newRow("Label2") << kYellow;
        QTest::newRow("Label8") << kYellow;
        QTest::newRow("Label9") << kAqua;
        QTest::newRow("Label15") << kAqua;
    }
    void labelsPaintTheirOwnGround() {
        QFETCH(QColor, colour);
        const QWidget* label = Control(QString::fromLatin1(QTest::currentDataTag()))->Widget();
        // The label is a direct child of the client area, so its geometry fits the grabbed image
        // as it is. Letters and the edges of a bevel lying over the label cover too few pixels to
        // outnumber its ground.
        QCOMPARE(MostFrequentColour(ClientPixels(), label->geometry()), colour);
    }

    // The points follow from the places in eachControlIsAsDesigned_data. Bevel1 starts at (365,
    // 77) and measures 258 by 200, so its last column is 365 + 258 - 1 = 622 and its last row 77 +
    // 200 - 1 = 276.
    void bevelsDrawOnePixelEdgesInTheButtonColours_data() {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QPalette::ColorRole>("role");
        const auto light = QPalette::Light;
        const auto dark = QPalette::Dark;
        // Bevel1 is raised: light top and left, dark bottom and right.
        QTest::newRow("Bevel1 top") << QPoint(400, 77) << light;
        QTest::newRow("Bevel1 left") << QPoint(365, 150) << light;
        QTest::newRow("Bevel1 bottom") << QPoint(400, 276) << dark;
        QTest::newRow("Bevel1 right") << QPoint(622, 150) << dark;
        // The light top edge and the dark right edge meet in this pixel; the dark one must have
        // it.
        QTest::newRow("Bevel1 top-right corner") << QPoint(622, 77) << dark;
        // NoRole stands for the window's ground. One pixel in from the corner the bevel paints
        // nothing, and the picture begins only at (368, 80), so navy shows if the edge is one
        // pixel wide.
        QTest::newRow("Bevel1 inside, one pixel in") << QPoint(366, 78) << QPalette::NoRole;
        // The others are lowered: the colours swapped.
        QTest::newRow("Bevel2 top") << QPoint(350, 14) << dark;
        QTest::newRow("Bevel2 left") << QPoint(14, 20) << dark;
        QTest::newRow("Bevel2 bottom") << QPoint(350, 30) << light;
        QTest::newRow("Bevel2 right") << QPoint(392, 20) << light;
        // Bevel3 ends at column 15 + 226 - 1 = 240, and Bevel9 at row 272 + 15 - 1 = 286.
        QTest::newRow("Bevel3 left") << QPoint(15, 86) << dark;
        QTest::newRow("Bevel3 right") << QPoint(240, 86) << light;
        QTest::newRow("Bevel9 bottom") << QPoint(230, 286) << light;
    }
    void bevelsDrawOnePixelEdgesInTheButtonColours() {
        QFETCH(QPoint, at);
        QFETCH(QPalette::ColorRole, role);
        const QPalette& palette = window_->ClientArea()->palette();
        // If both roles had the same colour, raised and lowered edges would look alike and the
        // rows could not tell them apart.
        QVERIFY(palette.color(QPalette::Light) != palette.color(QPalette::Dark));
        const QColor expected = role == QPalette::NoRole ? kNavy : palette.color(role);
        // QColor equality also compares the colour model and 16-bit components. Going through
        // rgb() brings the palette colour to the same 8-bit form as the pixel.
        QCOMPARE(QColor(ClientPixels().pixel(at)), QColor(expected.rgb()));
    }

    void theGroundBetweenControlsIsNavy() {
        const QImage pixels = ClientPixels();
        // The last point is the lower right pixel of the 647 by 302 client area.
        for (const QPoint& at :
             {QPoint(5, 5), QPoint(600, 20), QPoint(300, 60), QPoint(340, 290), QPoint(646, 301)}) {
            QCOMPARE(QColor(pixels.pixel(at)), kNavy);
        }
    }

    // Among overlapping siblings the one created later lies on top and gets the mouse. Bevel1
    // reaches to (622, 276) and so covers the image at (400, 100), but not at (630, 290), where
    // the image, reaching to (640, 296), is hit itself.
    void theLaterControlIsOnTopAndGetsTheMouse_data() {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QString>("control");
        QTest::newRow("caption under its bevel") << QPoint(20, 20) << "Bevel2";
        QTest::newRow("schematic under the raised frame") << QPoint(400, 100) << "Bevel1";
        QTest::newRow("schematic beyond the frame") << QPoint(630, 290) << "Image1";
        QTest::newRow("result label") << QPoint(243, 85) << "Label9";
        QTest::newRow("input field") << QPoint(400, 20) << "Edit1";
    }
    void theLaterControlIsOnTopAndGetsTheMouse() {
        QFETCH(QPoint, at);
        QFETCH(QString, control);
        QWidget* hit = window_->ClientArea()->childAt(at);
        QVERIFY(hit != nullptr);
        // childAt returns the innermost widget, which may be a part of a control. Climbing to the
        // direct child of the client area gives the control's own widget.
        while (hit->parentWidget() != window_->ClientArea()) {
            hit = hit->parentWidget();
        }
        QCOMPARE(hit, Control(control)->Widget());
    }

    void theInputFieldHasTheFocusAndNoLengthLimit() {
        QCOMPARE(QApplication::focusWidget(), window_->Edit1->Widget());
        // 1 << 20 is 1,048,576 characters. A Qt line edit stops at 32,767 by default, so a limit
        // left in place would show as a shorter text.
        const QString pasted(1 << 20, u'7');
        QGuiApplication::clipboard()->setText(pasted);
        QWidget* field = window_->Edit1->Widget();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(window_->Edit1->Text().size(), pasted.size());
    }

    // Each row spoils one piece of the real design and gives the exact message expected. %1
    // becomes the line of the spoiled text. Renaming Label12 still leaves a well-formed label, but
    // not the one the window asks for, and that message names no line.
    void aDesignAtOddsWithTheWindowStopsStartUp_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("message");
        QTest::newRow("a handler the window does not have")
            << "OnClick = N2Click"
            << "OnClick = N2Clicked"
            << "Sorvane.design, line %1: unknown handler \"N2Clicked\"";
        QTest::newRow("a colour the layer does not know")
            << "Color = clAqua"
            << "Color = clCyan"
            << "Sorvane.design, line %1: unknown value clCyan of property \"Color\"";
        QTest::newRow("a control the window needs is missing")
            << "object Label12: TLabel"
            << "object Label21: TLabel"
            << "The window design has no fitting component \"Label12\"";
    }
    void aDesignAtOddsWithTheWindowStopsStartUp() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, message);
        QFile original(QStringLiteral(":/Sorvane.design"));
        QVERIFY(original.open(QIODevice::ReadOnly));
        QString design = QString::fromUtf8(original.readAll());
        const qsizetype at = design.indexOf(from);
        // Guards the row itself: if the design no longer held this text, nothing would be spoiled.
        QVERIFY(at >= 0);
        const int line = static_cast<int>(design.left(at).count(u'\n')) + 1;
        design.replace(at, from.size(), to);

        QTemporaryDir directory;
        // The file keeps the name Sorvane.design because the expected messages begin with it. The
        // temporary directory is removed with its contents when the test ends.
        QFile broken(directory.filePath(QStringLiteral("Sorvane.design")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write(design.toUtf8());
        // Closing writes out buffered text, so that the window, which opens the file by name,
        // reads all of it.
        broken.close();
        try {
            sorvane::ui::TSorvane window(broken.fileName());
            QFAIL("the window was built");
        } catch (const sorvane::core::Exception& error) {
            // Only a message with a place marker gets the line number; arg() on a text without one
            // would print a warning.
            QCOMPARE(QString::fromStdString(error.message()),
                     message.contains(u'%') ? message.arg(line) : message);
        }
    }

    // ---- The menu --------------------------------------------------------

    void menuBarItemsShowPictureAndCaptionSideBySide_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QKeySequence>("accelerator");
        // The letter after the ampersand forms the shortcut: &Calculate! answers to Alt+C, the key
        // that PressAltC sends.
        QTest::newRow("N1") << "&Calculate!" << QKeySequence(Qt::ALT | Qt::Key_C);
        QTest::newRow("N2") << "&Output from program" << QKeySequence(Qt::ALT | Qt::Key_O);
        QTest::newRow("N3") << "&About program" << QKeySequence(Qt::ALT | Qt::Key_A);
    }
    void menuBarItemsShowPictureAndCaptionSideBySide() {
        QFETCH(QString, caption);
        QFETCH(QKeySequence, accelerator);
        auto* item = window_->Component<sorvane::platform::TMenuItem>(QTest::currentDataTag());
        QAction* action = item->Action();
        QCOMPARE(action->text(), caption);
        QCOMPARE(QKeySequence::mnemonic(action->text()), accelerator);
        QVERIFY(!action->icon().isNull());
        // Its hint goes to the application while it is highlighted.
        action->hover();
        // The expected hint is the caption without its ampersand, such as "Calculate!" for N1.
        QCOMPARE(sorvane::platform::Application->Hint(), QString(caption).remove(u'&'));

        QMenuBar* bar = window_->menuBar();
        const QRect area = bar->actionGeometry(action);
        const int textWidth = bar->fontMetrics().horizontalAdvance(QString(caption).remove(u'&'));
        // There must be room for both side by side: 16 pixels for the picture plus the caption,
        // measured without the ampersand, which marks the shortcut and is not drawn as a
        // character.
        QVERIFY2(area.width() >= 16 + textWidth,
                 qPrintable(
                     QStringLiteral("item %1 wide, caption %2").arg(area.width()).arg(textWidth)));
        // Text pixels right of the picture: the caption is really drawn.
        const QImage pixels = bar->grab().toImage();
        // Starts 22 pixels in, so that pixels of the picture are not counted as text.
        const QRect captionArea(area.left() + 22, area.top(), area.width() - 22, area.height());
        const QColor text = bar->palette().color(QPalette::ButtonText);
        QVERIFY(CountColour(pixels, captionArea, text) > 10);
    }

    void aboutOpensFiveLinesThatReadAsOneParagraph() {
        QTest::keyClick(window_.get(), Qt::Key_A, Qt::AltModifier);
        // The opened menu is found through the application as the active popup. The cast gives
        // null both when nothing opened and when the popup is not a menu.
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu != nullptr);
        // Makes sure the popup belongs to N3 and is not the menu of another item.
        QCOMPARE(menu->menuAction(), window_->N3->Action());
        const QList<QAction*> lines = menu->actions();
        QCOMPARE(lines.size(), 5);
        QStringList captions;
        for (QAction* line : lines) {
            captions.append(QString(line->text()).remove(u'&'));
        }
        QCOMPARE(captions[0], QStringLiteral("The calculated block of the timbre will contribute "
                                             "on average frequency passband 1 kHz fading beside "
                                             "25 dB (R1, R3"));
        // The paragraph is cut inside a word: this line ends in "fre-" and the next begins with
        // "quency".
        QCOMPARE(captions[1], QStringLiteral("beside 100kOm). At tumbling handle R1 and R3 from "
                                             "stress before stress, fading, contributed by "
                                             "regulator on fre-"));
        QCOMPARE(captions[2], QStringLiteral("quency from 100Hz before 10kHz, will be changed "
                                             "within +-12dB. The program calculates the elements "
                                             "of the block"));
        QVERIFY(captions[3].startsWith(
            QStringLiteral("of the timbre at resistance R1, R3 from 100 Om before 15 MOm. ")));
        QVERIFY(captions[4].contains(QStringLiteral("liability")));
        QCOMPARE(lines[0]->text().left(2), QStringLiteral("&T"));
        // An open popup takes key and mouse input for itself, so it is closed before the test
        // ends.
        QTest::keyClick(menu, Qt::Key_Escape);
    }

    // ---- Calculating -----------------------------------------------------

    void calculatingAtStartShowsTheWarning() {
        // Nothing is typed, so the field still holds the designed 0. That is a number, but out of
        // range, which brings the warning and no error box.
        const ShownBox box = PressAltC(*window_);
        QVERIFY(!box.shown);
        QVERIFY(window_->Label16->Widget()->isVisible());
        // A visible label could still be covered by another control; red pixels at its place show
        // that it is not.
        QCOMPARE(MostFrequentColour(ClientPixels(), window_->Label16->Widget()->geometry()), kRed);
    }

    // inputs and boxes run in parallel: boxes[i] is the text of the box after inputs[i], empty
    // where none may appear. results and warning describe the window after the last input only.
    void aSequenceOfInputsEndsAsDescribed_data() {
        QTest::addColumn<QStringList>("inputs");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QStringList>("results");
        QTest::addColumn<bool>("warning");
        QTest::newRow("100 in range") << QStringList{"100"} << QStringList{""} << k100 << false;
        QTest::newRow("47 in range") << QStringList{"47"} << QStringList{""} << k47 << false;
        // Narrowed to float, 0.1 becomes about 0.1000000015, a little more than the double 0.1.
        // The row pins down that this input counts as in range.
        QTest::newRow("0.1 lies inside once narrowed")
            << QStringList{"0.1"} << QStringList{""} << k01 << false;
        QTest::newRow("blanks around a number")
            << QStringList{"  100  "} << QStringList{""} << k100 << false;
        QTest::newRow("abc after 100 leaves results and hidden warning")
            << QStringList{"100", "abc"} << QStringList{"", kAbc} << k100 << false;
        QTest::newRow("abc after an out-of-range input leaves the warning shown")
            << QStringList{"0", "abc"} << QStringList{"", kAbc} << kNoResults << true;
        // The results of 100 must be emptied as well, so that the warning never stands beside
        // values of an earlier input.
        QTest::newRow("15000 after a valid calculation shows the warning")
            << QStringList{"100", "15000"} << QStringList{"", ""} << kNoResults << true;
        QTest::newRow("a negative number shows the warning")
            << QStringList{"-47"} << QStringList{""} << kNoResults << true;
        QTest::newRow("a valid input after the warning hides it")
            << QStringList{"0", "47"} << QStringList{"", ""} << k47 << false;
        // 1e39 is a valid number and fits a double, but exceeds the largest float, about 3.4e38,
        // hence the overflow text and not the one for abc.
        QTest::newRow("1e39 after 100 reports the overflow and keeps the results")
            << QStringList{"100", "1e39"} << QStringList{"", kOverflow} << k100 << false;
        // Here the two errors differ: abc leaves a warning already shown, while 1e39 takes it
        // away, although both keep the results as they were.
        QTest::newRow("1e39 after the warning hides it")
            << QStringList{"0", "1e39"} << QStringList{"", kOverflow} << kNoResults << false;
    }
    void aSequenceOfInputsEndsAsDescribed() {
        QFETCH(QStringList, inputs);
        QFETCH(QStringList, boxes);
        QFETCH(QStringList, results);
        QFETCH(bool, warning);
        for (qsizetype i = 0; i < inputs.size(); ++i) {
            Type(*window_, inputs[i]);
            const ShownBox box = PressAltC(*window_);
            // Without a box a null string is compared, which Qt treats as equal to the empty
            // string in the row.
            QCOMPARE(box.shown ? box.text : QString(), boxes[i]);
            if (box.shown) {
                QCOMPARE(box.title, kTitle);
                QCOMPARE(box.icon, QMessageBox::Critical);
            }
        }
        QCOMPARE(Results(*window_), results);
        QCOMPARE(window_->Label16->Widget()->isVisible(), warning);
        // The field keeps the text exactly as typed, including the blanks around "  100  ".
        QCOMPARE(window_->Edit1->Text(), inputs.back());
    }

    void resultLabelsGrowToTheirTexts() {
        const QWidget* label = window_->Label13->Widget();
        // Taken before the calculation, while the label has no text, to have a width to compare
        // with.
        const int emptyWidth = label->width();
        Type(*window_, QStringLiteral("47"));
        PressAltC(*window_);
        QVERIFY(label->width() > 4 * emptyWidth);
        // The label is exactly as wide as its text, without a margin. 0.0319 is the fifth result
        // for 47, 1.5 / 47 rounded to four decimals.
        QCOMPARE(label->width(), label->fontMetrics().horizontalAdvance(QStringLiteral("0.0319")));
        QCOMPARE(MostFrequentColour(ClientPixels(), label->geometry()), kAqua);
    }

    void afterAnErrorBoxTheFieldKeepsItsTextAndTakesTheNextCommandAtOnce() {
        Type(*window_, QStringLiteral("abc"));
        QVERIFY(PressAltC(*window_).shown);
        // After the box closes, the window system may hand activation back with a delay, so the
        // focus is waited for.
        QTRY_COMPARE(QApplication::focusWidget(), window_->Edit1->Widget());
        QCOMPARE(window_->Edit1->Text(), QStringLiteral("abc"));
        Type(*window_, QStringLiteral("47"));
        QVERIFY(!PressAltC(*window_).shown);
        QCOMPARE(Results(*window_), k47);
    }

    void aMegabytePastedGivesABoxThatFitsTheScreen() {
        // The x at the end makes the text no number at all, so the message that quotes the input
        // is due and not the overflow.
        QGuiApplication::clipboard()->setText(QString(1 << 20, u'7') + u'x');
        QWidget* field = window_->Edit1->Widget();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        const ShownBox box = PressAltC(*window_);
        QVERIFY(box.shown);
        QVERIFY(box.screen.contains(box.geometry));
        // The button must lie inside the box, and the box on the screen, or a user could not reach
        // it to dismiss the message.
        QVERIFY(box.geometry.contains(box.okGeometry));
        // Only the beginning and end of the quoted input are checked, so the middle may be
        // shortened.
        QVERIFY(box.text.startsWith(QStringLiteral("'777")));
        QVERIFY(box.text.endsWith(QStringLiteral("7x' is not a valid floating point value.")));
    }

    // ---- Screen readers --------------------------------------------------

    void screenReadersReadCaptionsResultsWarningAndInput() {
        // 0 is out of range, so this brings up the warning that is read further down.
        Type(*window_, QStringLiteral("0"));
        PressAltC(*window_);
        Type(*window_, QStringLiteral("47"));
        // Only the input changed; the warning of the last calculation stays.
        const auto read = [](const sorvane::platform::TControl* control) {
            // Qt keeps ownership of the interface it returns, so the test must not delete it.
            return QAccessible::queryAccessibleInterface(control->Widget());
        };
        QAccessibleInterface* caption = read(window_->Label2);
        QCOMPARE(caption->role(), QAccessible::StaticText);
        QCOMPARE(caption->text(QAccessible::Name),
                 QStringLiteral("Resistance of the resistor R2, kOm"));
        QAccessibleInterface* warning = read(window_->Label16);
        // The role sets the warning apart from the plain captions, which are static text.
        QCOMPARE(warning->role(), QAccessible::AlertMessage);
        QCOMPARE(warning->text(QAccessible::Name),
                 QStringLiteral("Please, check the introduced resistance!"));
        // Only now is 47 calculated, so the result labels have texts to read.
        PressAltC(*window_);
        // A result is named by the caption on its row; its value is its text.
        QAccessibleInterface* result = read(window_->Label9);
        QCOMPARE(result->text(QAccessible::Name),
                 QStringLiteral("Resistance of the resistor R2, kOm"));
        QCOMPARE(result->text(QAccessible::Value), QStringLiteral("4.70"));
        QVERIFY(result->textInterface() != nullptr);
        // The text interface lets a reader go through the text by character; read from 0 to its
        // full length it must agree with the value above.
        QCOMPARE(result->textInterface()->text(0, result->textInterface()->characterCount()),
                 QStringLiteral("4.70"));
        // Results and captions are paired by row: Label9 goes with Label2, and so on down to
        // Label15 with Label8.
        QCOMPARE(read(window_->Label15)->text(QAccessible::Name),
                 QStringLiteral("Capacity of the capacitor C4, mkF"));
        QAccessibleInterface* input = read(window_->Edit1);
        QCOMPARE(input->role(), QAccessible::EditableText);
        QCOMPARE(input->text(QAccessible::Name),
                 QStringLiteral("Resistance resistor R1 and R3 (at condition R1 = R3), kOm"));
        QCOMPARE(input->text(QAccessible::Value), QStringLiteral("47"));
    }

    // ---- Whatever the desktop --------------------------------------------

    // A desktop may force its colours on the application (a dark scheme, a
    // platform theme's palette); the window keeps the designed ones, so its
    // captions stay black on yellow and its input black on white.
    void aPaletteForcedOnTheApplicationLeavesTheWindowAsDesigned() {
        // Fills the results, so that the comparison covers their labels with text in them.
        Type(*window_, QStringLiteral("47"));
        PressAltC(*window_);
        // Without the focus the field has no blinking cursor, which could differ between the two
        // grabs.
        window_->Edit1->Widget()->clearFocus();
        const QImage designed = window_->grab().toImage();
        const QPalette before = QApplication::palette();
        // This constructor takes a button and a window colour and derives the other roles from
        // them; the text and base roles are then set by hand.
        QPalette dark(QColor(49, 54, 59), QColor(42, 46, 50));
        for (const QPalette::ColorRole role :
             {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
            dark.setColor(role, QColor(252, 252, 252));
        }
        dark.setColor(QPalette::Base, QColor(27, 30, 32));
        QApplication::setPalette(dark);
        const QImage forced = window_->grab().toImage();
        // Restored before the comparison, because a failing QCOMPARE leaves the function at once
        // and the tests after it would run with the dark palette.
        QApplication::setPalette(before);
        QCOMPARE(forced, designed);
    }
};

// Supplies main, which creates the QApplication before the test object, so that widgets can be
// made from initTestCase on.
QTEST_MAIN(MainWindowTest)
#include "tst_main_window.moc"
