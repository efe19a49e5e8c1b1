// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/platform/TMainMenu.h"

#include "MenuBarStyle.h"
#include "sorvane/platform/TForm.h"
#include "sorvane/platform/TMenuItem.h"

#include <QMenuBar>

namespace sorvane::platform {

TMainMenu::TMainMenu(TForm& owner) : TComponent(&owner), menuBar_(new QMenuBar(&owner)) {
    auto* style = new MenuBarStyle();
    style->setParent(menuBar_);
    menuBar_->setStyle(style);
    // The menu belongs to the window, not to a desktop-wide menu bar that would
    // show the captions without their pictures.
    menuBar_->setNativeMenuBar(false);
}

bool TMainMenu::InsertComponent(TComponent& child) {
    auto* item = dynamic_cast<TMenuItem*>(&child);
    if (item == nullptr) {
        return false;
    }
    items_.push_back(item);
    return true;
}

void TMainMenu::Loaded() {
    TMenuItem::AttachLevel(items_, *menuBar_);
}

} // namespace sorvane::platform
