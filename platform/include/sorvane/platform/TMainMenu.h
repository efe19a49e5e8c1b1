// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include "sorvane/platform/MenuItemList.h"
#include "sorvane/platform/TComponent.h"

#include <QMenuBar>
#include <QPointer>

#include <vector>

namespace sorvane::platform {

class TMenuItem;

// The menu bar of a form: its items in order, each with its accelerator
// marked, pictures and captions side by side.
class TMainMenu : public TComponent {
public:
    explicit TMainMenu(TForm& owner);

    const char* ClassName() const override { return "TMainMenu"; }

    const std::vector<TMenuItem*>& Items() const { return items_.Items(); }
    QMenuBar* MenuBar() const { return menuBar_; }

    bool InsertComponent(TComponent& child) override;
    void Loaded() override;

private:
    MenuItemList items_;
    QPointer<QMenuBar> menuBar_;
};

} // namespace sorvane::platform
