// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/platform/TMainMenu.h"

#include "ClassicLook.h"
#include "MenuBarStyle.h"
#include "sorvane/platform/TForm.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QTimer>

namespace sorvane::platform {

TMainMenu::TMainMenu(TForm& owner) : TComponent(&owner), menuBar_(new QMenuBar(&owner)) {
    auto* style = new MenuBarStyle(CreateClassicStyle());
    style->setParent(menuBar_);
    menuBar_->setStyle(style);
    menuBar_->setPalette(ClassicPalette());
    // The menu belongs to the window, not to a desktop-wide menu bar that would
    // show the captions without their pictures.
    menuBar_->setNativeMenuBar(false);
    QObject::connect(menuBar_, &QMenuBar::triggered, menuBar_, [this] { CommandChosen(); });
}

TMainMenu::~TMainMenu() {
    if (watchingAlt_) {
        qApp->removeEventFilter(this);
    }
}

void TMainMenu::CommandChosen() {
    QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr || focus == menuBar_ ||
        !QGuiApplication::keyboardModifiers().testFlag(Qt::AltModifier)) {
        return;
    }
    focusBeforeCommand_ = focus;
    if (!watchingAlt_) {
        watchingAlt_ = true;
        qApp->installEventFilter(this);
    }
}

// Alt's release reaches the menu bar first; once it has taken the focus, the
// focus goes back.
bool TMainMenu::eventFilter(QObject* /*watched*/, QEvent* event) {
    if (event->type() == QEvent::KeyRelease &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Alt) {
        watchingAlt_ = false;
        qApp->removeEventFilter(this);
        QTimer::singleShot(0, this, [this] {
            if (menuBar_->hasFocus() && focusBeforeCommand_ != nullptr) {
                focusBeforeCommand_->setFocus(Qt::OtherFocusReason);
            }
            focusBeforeCommand_ = nullptr;
        });
    }
    return false;
}

bool TMainMenu::InsertComponent(TComponent& child) {
    return items_.Insert(child);
}

void TMainMenu::Loaded() {
    items_.AttachTo(*menuBar_);
}

} // namespace sorvane::platform
