#pragma once

// Reads the application's modal message box while it runs its own loop:
// the box is found as the active modal widget, its visible state recorded,
// and it is dismissed with its default button.

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <functional>
#include <memory>

struct ShownBox {
    bool shown = false;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    Qt::WindowModality modality = Qt::NonModal;
    Qt::TextFormat textFormat = Qt::AutoText;
    QRect geometry;
    QRect okGeometry;
    QRect screen;
};

class ModalBoxReader {
public:
    // Starts watching; `budgetMs` bounds the wait for a box.
    explicit ModalBoxReader(int budgetMs = 3000) : budgetMs_(budgetMs) {
        clock_.start();
        timer_ = std::make_unique<QTimer>();
        timer_->setInterval(5);
        QObject::connect(timer_.get(), &QTimer::timeout, [this] { Poll(); });
        timer_->start();
    }

    const ShownBox& Box() const { return box_; }

private:
    void Poll() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible()) {
            if (clock_.elapsed() > budgetMs_) {
                timer_->stop();
            }
            return;
        }
        timer_->stop();
        box_.shown = true;
        box_.title = box->windowTitle();
        box_.text = box->text();
        box_.icon = box->icon();
        for (QAbstractButton* button : box->buttons()) {
            box_.buttons.append(button->text().remove(u'&'));
        }
        box_.modality = box->windowModality();
        if (const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
            box_.textFormat = label->textFormat();
        }
        box_.geometry = box->frameGeometry();
        if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
            box_.okGeometry =
                QRect(ok->mapTo(box, QPoint(0, 0)) + box->geometry().topLeft(), ok->size());
        }
        box_.screen = box->screen()->availableGeometry();
        if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
            ok->click();
        } else {
            box->reject();
        }
    }

    int budgetMs_;
    QElapsedTimer clock_;
    std::unique_ptr<QTimer> timer_;
    ShownBox box_;
};
