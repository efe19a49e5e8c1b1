// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/platform/TMenuItem.h"

#include "Bitmap.h"
#include "ClassicLook.h"
#include "sorvane/platform/DesignProperty.h"
#include "sorvane/platform/TApplication.h"
#include "sorvane/platform/TForm.h"

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QPixmap>

namespace sorvane::platform {

namespace {

// Menu pictures take the colour of their bottom-left pixel as transparent.
QIcon MenuPicture(const QImage& image) {
    QPixmap pixmap = QPixmap::fromImage(image);
    // The match goes by colour alone, so pixels of this colour inside the drawing turn transparent
    // too. An empty image has no such pixel; SetProperty turns it away first.
    const QRgb ground = image.pixel(0, image.height() - 1);
    pixmap.setMask(QBitmap::fromImage(image.createMaskFromColor(ground, Qt::MaskInColor)));
    return QIcon(pixmap);
}

} // namespace

TMenuItem::TMenuItem(TForm& owner) : TComponent(&owner) {}

void TMenuItem::Click() {
    if (onClick_) {
        Application->HandleCommand([this] { onClick_(this); });
    }
}

void TMenuItem::SetProperty(const DesignProperty& property) {
    const std::string& name = property.Name();
    if (name == "Caption") {
        caption_ = property.AsString();
    } else if (name == "Hint") {
        hint_ = property.AsString();
    } else if (name == "Bitmap") {
        const QString source = property.AsString();
        const QImage image = ReadBitmap(source);
        if (image.isNull()) {
            // Reject does not return, so a failed read leaves bitmap_ as it was.
            property.Reject("cannot read the picture \"" + source.toStdString() + "\"");
        }
        bitmap_ = MenuPicture(image);
    } else if (name == "OnClick") {
        const std::string& handlerName = property.AsIdentifier();
        // The name is resolved while the design is read, so a misspelt handler fails with its line
        // and not at the first click.
        Handler handler = Owner()->FindHandler(handlerName);
        if (!handler) {
            property.Reject("unknown handler \"" + handlerName + "\"");
        }
        onClick_ = std::move(handler);
    } else {
        property.RejectProperty(ClassName());
    }
}

bool TMenuItem::InsertComponent(TComponent& child) {
    return items_.Insert(child);
}

// Caption, picture and status tip are copied into the action here; later changes to those fields
// do not reach it. The hover hint and the handler are read from the item each time.
void TMenuItem::Attach(QAction* action, const QString& markedCaption) {
    action_ = action;
    action->setText(markedCaption);
    action->setIcon(bitmap_);
    action->setStatusTip(hint_);
    // The connection ends with the action, but the lambda holds this item, which must outlive it.
    QObject::connect(action, &QAction::triggered, action, [this] { Click(); });
    QObject::connect(action, &QAction::hovered, action, [this] { Application->SetHint(hint_); });
    if (!items_.Items().empty()) {
        auto* menu = new QMenu(Owner());
        GiveClassicLook(*menu);
        menu->setTitle(markedCaption);
        menu->setIcon(bitmap_);
        action->setMenu(menu);
        // Submenus fill through the same call TMainMenu::Loaded makes for the bar, so children
        // must be inserted before.
        items_.AttachTo(*menu);
    }
}

} // namespace sorvane::platform
