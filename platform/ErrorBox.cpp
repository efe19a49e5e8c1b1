// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/platform/ErrorBox.h"

#include "sorvane/core/ErrorText.h"
#include "sorvane/core/Exception.h"
#include "sorvane/platform/TApplication.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QStringView>
#include <QTextBoundaryFinder>
#include <QTextEdit>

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

// The beginning and the end of a long text, joined by an ellipsis; a shorter
// text as it is.
QString Shortened(const QString& text) {
    if (text.size() <= kShownHead + kShownTail + 1) {
        return text;
    }
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    graphemes.setPosition(kShownHead);
    if (!graphemes.isAtBoundary()) {
        graphemes.toPreviousBoundary();
    }
    const qsizetype headEnd = graphemes.position();
    graphemes.setPosition(text.size() - kShownTail);
    if (!graphemes.isAtBoundary()) {
        graphemes.toNextBoundary();
    }
    const qsizetype tailStart = graphemes.position();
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

} // namespace

QString ShownErrorText(const QString& text) {
    return WithLineBreaks(Shortened(text));
}

void ShowErrorBox(const core::Exception& error) {
    const QString title = Application != nullptr ? Application->Title() : QString();
    // The rule is applied to the UTF-8 message: its last byte is above "."
    // exactly when the last UTF-16 unit is, so the window and the command
    // line cannot disagree.
    const QString message = QString::fromStdString(core::ErrorText(error.message()));
    const QString shortened = Shortened(message);
    const QString text = WithLineBreaks(shortened);

    QPointer<QWidget> focused = QApplication::focusWidget();
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    if (shortened.size() != message.size()) {
        // What was left out of a shortened text stays at hand to read and
        // to copy.
        box.setDetailedText(message);
        // A pasted megabyte without a space takes minutes to lay out when
        // lines may break only between words; any grapheme will do here.
        if (auto* details = box.findChild<QTextEdit*>()) {
            details->setWordWrapMode(QTextOption::WrapAnywhere);
        }
    }
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    if (focused) {
        focused->activateWindow();
        focused->setFocus(Qt::OtherFocusReason);
    }
}

} // namespace sorvane::platform
