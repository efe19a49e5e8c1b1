// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/platform/MenuItemList.h"

#include "sorvane/platform/Accelerators.h"
#include "sorvane/platform/TMenuItem.h"

#include <QAction>
#include <QStringList>
#include <QWidget>

namespace sorvane::platform {

// Gathers the menu items among the components offered to it, refusing others with false, and later
// gives each one an action in a widget. Actions follow the order of insertion, and an item
// inserted after AttachTo has run gets none from that call.
bool MenuItemList::Insert(TComponent& child) {
    auto* item = dynamic_cast<TMenuItem*>(&child);
    if (item == nullptr) {
        return false;
    }
    items_.push_back(item);
    return true;
}

void MenuItemList::AttachTo(QWidget& container) const {
    QStringList captions;
    for (const TMenuItem* item : items_) {
        captions.append(item->Caption());
    }
    // Must hold one entry for each caption, in the same order, as the loop below indexes both
    // lists together.
    const QStringList marked = WithAccelerators(captions);
    for (std::size_t i = 0; i < items_.size(); ++i) {
        auto* action = new QAction(&container);
        container.addAction(action);
        items_[i]->Attach(action, marked[static_cast<qsizetype>(i)]);
    }
}

} // namespace sorvane::platform
