#include "platform/ErrorBox.h"

#include "core/ErrorText.h"
#include "core/Exception.h"
#include "platform/TApplication.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

namespace platform {

namespace {

// Enough for any message the program raises about a sensible input; a longer
// one is what was pasted into the field, and its middle tells nothing more.
constexpr qsizetype kShownHead = 160;
constexpr qsizetype kShownTail = 160;
// Runs without a space longer than this get a break opportunity, so the box
// never grows wider than a line of ordinary text.
constexpr qsizetype kLongestRun = 40;
constexpr char16_t kZeroWidthSpace = u'\u200B';

} // namespace

QString ShownErrorText(const QString& text) {
    QString shortened = text;
    if (text.size() > kShownHead + kShownTail + 1) {
        shortened = text.left(kShownHead) + QChar(u'\u2026') + text.right(kShownTail);
    }
    QString shown;
    shown.reserve(shortened.size() + shortened.size() / kLongestRun);
    qsizetype run = 0;
    for (const QChar c : shortened) {
        if (c.isSpace()) {
            run = 0;
        } else if (++run > kLongestRun) {
            shown += kZeroWidthSpace;
            run = 1;
        }
        shown += c;
    }
    return shown;
}

void ShowErrorBox(const core::Exception& error) {
    const QString title = Application != nullptr ? Application->Title() : QString();
    // The rule is applied to the UTF-8 message: its last byte is above "."
    // exactly when the last UTF-16 unit is, so the window and the command
    // line cannot disagree.
    const QString text = ShownErrorText(QString::fromStdString(core::ErrorText(error.message())));

    QPointer<QWidget> focused = QApplication::focusWidget();
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    if (focused) {
        focused->activateWindow();
        focused->setFocus(Qt::OtherFocusReason);
    }
}

} // namespace platform
