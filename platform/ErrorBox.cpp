// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/platform/ErrorBox.h"

#include "sorvane/core/ErrorText.h"
#include "sorvane/core/Exception.h"
#include "sorvane/platform/IsolatedText.h"
#include "sorvane/platform/TApplication.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QStringView>
#include <QTextBoundaryFinder>
#include <QTextEdit>

#include <algorithm>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace sorvane::platform {

namespace {

// Enough for any message the program raises about a sensible input; a longer
// one is what was pasted into the field, and its middle tells nothing more.
constexpr qsizetype kShownHead = 160;
constexpr qsizetype kShownTail = 160;
// Runs without a space longer than this get a break opportunity, so the box
// never grows wider than a line of ordinary text.
constexpr qsizetype kLongestRun = 40;
constexpr char16_t kZeroWidthSpace = u'\u200B';

// Cuts and breaks go between graphemes only: inside one they would split a
// surrogate pair into two invalid halves or part a letter from its accents.

// A position from which graphemes can be found as in the whole text: between
// two printable ASCII characters, which no rule joins (a letter before an
// accent would be joined), and from which no rule looks further back (runs of
// flags and emoji sequences are counted from there on).
bool IsPrintableAscii(QChar c) {
    return c.unicode() >= 0x20 && c.unicode() <= 0x7E;
}

qsizetype GraphemeSafeStart(const QString& text, qsizetype from) {
    while (from > 0 && !(IsPrintableAscii(text.at(from - 1)) && IsPrintableAscii(text.at(from)))) {
        --from;
    }
    return from;
}

// The beginning and the end of a long text, joined by an ellipsis; a shorter
// text as it is. Graphemes are found only near the two cuts: over a pasted
// megabyte the finder took 10-15 ms a megabyte.
QString Shortened(const QString& text) {
    if (text.size() <= kShownHead + kShownTail + 1) {
        return text;
    }
    // Whether a position is a boundary depends on the characters before it
    // and the one at it (a pair of surrogates: two units).
    const QString head = text.left(kShownHead + 2);
    QTextBoundaryFinder headGraphemes(QTextBoundaryFinder::Grapheme, head);
    headGraphemes.setPosition(kShownHead);
    if (!headGraphemes.isAtBoundary()) {
        headGraphemes.toPreviousBoundary();
    }
    const qsizetype headEnd = headGraphemes.position();
    const qsizetype from = GraphemeSafeStart(text, text.size() - kShownTail);
    const QString tail = text.mid(from);
    QTextBoundaryFinder tailGraphemes(QTextBoundaryFinder::Grapheme, tail);
    tailGraphemes.setPosition(text.size() - kShownTail - from);
    if (!tailGraphemes.isAtBoundary()) {
        tailGraphemes.toNextBoundary();
    }
    const qsizetype tailStart = from + tailGraphemes.position();
    return text.left(headEnd) + QChar(u'\u2026') + text.mid(tailStart);
}

QString WithLineBreaks(const QString& text) {
    QString shown;
    shown.reserve(text.size() + text.size() / kLongestRun);
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    qsizetype run = 0;
    while (start < text.size()) {
        const qsizetype end = graphemes.toNextBoundary();
        if (text.at(start).isSpace()) {
            run = 0;
        } else if (++run > kLongestRun) {
            shown += kZeroWidthSpace;
            run = 1;
        }
        shown += QStringView(text).sliced(start, end - start);
        start = end;
    }
    return shown;
}

// The quoted part of a message (between its first and its last quote mark)
// is what the user typed; it is isolated by the one rule for such texts.
QString Isolated(const QString& text) {
    const qsizetype open = text.indexOf(u'\'');
    const qsizetype close = text.lastIndexOf(u'\'');
    if (open < 0 || close <= open) {
        return text;
    }
    return text.first(open + 1) +
           IsolatedText(QStringView(text).sliced(open + 1, close - open - 1)) + text.sliced(close);
}

} // namespace

QString ShownErrorText(const QString& text) {
    return WithLineBreaks(Isolated(Shortened(text)));
}

void ShowErrorBox(const core::Exception& error) {
    const QString title = Application != nullptr ? Application->Title() : QString();
    // The rule is applied to the UTF-8 message: its last byte is above "."
    // exactly when the last UTF-16 unit is, so the window and the command
    // line cannot disagree.
    const QString message = QString::fromStdString(core::ErrorText(error.message()));
    const QString shortened = Shortened(message);
    const QString text = WithLineBreaks(Isolated(shortened));

    QPointer<QWidget> focused = QApplication::focusWidget();
    const bool longText = shortened.size() != message.size();
    {
        QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok,
                        QApplication::activeWindow());
        box.setTextFormat(Qt::PlainText);
        if (longText) {
            // What was left out of a shortened text stays at hand to read and
            // to copy.
            box.setDetailedText(Isolated(message));
            // A pasted megabyte without a space takes minutes to lay out when
            // lines may break only between words; any grapheme will do here.
            if (auto* details = box.findChild<QTextEdit*>()) {
                details->setWordWrapMode(QTextOption::WrapAnywhere);
            }
        }
        box.setWindowModality(Qt::ApplicationModal);
        box.exec();
    }
#ifdef __GLIBC__
    if (longText) {
        // The details of a pasted 5 MB text leave some 15 MB of freed blocks
        // that the allocator keeps; they go back to the system here, once
        // per long message, rather than staying with the program.
        malloc_trim(0);
    }
#endif
    if (focused) {
        focused->activateWindow();
        focused->setFocus(Qt::OtherFocusReason);
    }
}

} // namespace sorvane::platform
