// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include <vector>

class QWidget;

namespace sorvane::platform {

class TComponent;
class TMenuItem;

// The entries of one menu level, in the order the design writes them: what
// the menu bar and a menu item with a submenu both hold.
class MenuItemList {
public:
    const std::vector<TMenuItem*>& Items() const { return items_; }

    // Takes `child` when it is a menu item; false for any other component.
    bool Insert(TComponent& child);

    // Shows the entries in `container` (a menu bar or a menu), each caption
    // with its accelerator mark.
    void AttachTo(QWidget& container) const;

private:
    std::vector<TMenuItem*> items_;
};

} // namespace sorvane::platform
