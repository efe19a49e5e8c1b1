// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/platform/TMainMenu.h"

#include "MenuBarStyle.h"
#include "sorvane/platform/TForm.h"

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
    return items_.Insert(child);
}

void TMainMenu::Loaded() {
    items_.AttachTo(*menuBar_);
}

} // namespace sorvane::platform
