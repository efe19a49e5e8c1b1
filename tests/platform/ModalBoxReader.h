// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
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
    QString detailedText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    Qt::WindowModality modality = Qt::NonModal;
    Qt::TextFormat textFormat = Qt::AutoText;
    QRect geometry;
    QRect okGeometry;
    QRect screen;
    // How long opening the details took, when the reader was asked to.
    qint64 detailsMs = -1;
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

    // Opens the box's details, as a user who wants the full text does,
    // before the box is read.
    void OpenDetailsFirst() { openDetails_ = true; }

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
        box_.detailedText = box->detailedText();
        box_.icon = box->icon();
        for (QAbstractButton* button : box->buttons()) {
            box_.buttons.append(button->text().remove(u'&'));
        }
        if (openDetails_) {
            OpenDetails(*box);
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

    void OpenDetails(QMessageBox& box) {
        for (QAbstractButton* button : box.buttons()) {
            if (box.buttonRole(button) == QMessageBox::ActionRole) {
                QElapsedTimer opening;
                opening.start();
                button->click();
                QCoreApplication::processEvents();
                // Painting lays out the text that is now shown.
                box.grab();
                box_.detailsMs = opening.elapsed();
                return;
            }
        }
    }

    int budgetMs_;
    bool openDetails_ = false;
    QElapsedTimer clock_;
    std::unique_ptr<QTimer> timer_;
    ShownBox box_;
};
