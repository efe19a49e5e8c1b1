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
//
// An item chosen by its accelerator (Alt+C) leaves the keyboard focus where
// it was. Qt's menu bar would take it when Alt is released, as if Alt alone
// had been pressed, and leave a screen reader's user on the menu item instead
// of the field they were typing in.
class TMainMenu : public TComponent, public QObject {
public:
    explicit TMainMenu(TForm& owner);
    ~TMainMenu() override;

    const char* ClassName() const override { return "TMainMenu"; }

    const std::vector<TMenuItem*>& Items() const { return items_.Items(); }
    QMenuBar* MenuBar() const { return menuBar_; }

    bool InsertComponent(TComponent& child) override;
    void Loaded() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CommandChosen();

    MenuItemList items_;
    QPointer<QMenuBar> menuBar_;
    // The widget that had the focus when an item was chosen with Alt held;
    // watched for until Alt is released.
    QPointer<QWidget> focusBeforeCommand_;
    bool watchingAlt_ = false;
};

} // namespace sorvane::platform
