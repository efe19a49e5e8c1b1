// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include "sorvane/platform/MenuItemList.h"
#include "sorvane/platform/TComponent.h"

#include <QAction>
#include <QIcon>
#include <QPointer>

#include <functional>
#include <vector>

namespace sorvane::platform {

// One entry of a menu: a caption, a hint, an optional picture, a handler run
// when it is chosen, and the entries of its submenu. The Qt action it shows
// as is made by the menu that holds it once the whole menu is read.
class TMenuItem : public TComponent {
public:
    using Handler = std::function<void(TComponent* sender)>;

    explicit TMenuItem(TForm& owner);

    const char* ClassName() const override { return "TMenuItem"; }

    const QString& Caption() const { return caption_; }
    const QString& Hint() const { return hint_; }
    const QIcon& Bitmap() const { return bitmap_; }
    const std::vector<TMenuItem*>& Items() const { return items_.Items(); }
    QAction* Action() const { return action_; }

    void SetOnClick(Handler handler) { onClick_ = std::move(handler); }

    // Runs the handler through the application's dispatch, which reports
    // what it raises.
    void Click();

    void SetProperty(const DesignProperty& property) override;
    bool InsertComponent(TComponent& child) override;

private:
    friend class MenuItemList;

    // Shows this item as `action`; the items it holds become its submenu.
    void Attach(QAction* action, const QString& markedCaption);

    QString caption_;
    QString hint_;
    QIcon bitmap_;
    Handler onClick_;
    MenuItemList items_;
    QPointer<QAction> action_;
};

} // namespace sorvane::platform
