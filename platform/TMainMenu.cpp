#include "platform/TMainMenu.h"

#include "platform/Accelerators.h"
#include "platform/MenuBarStyle.h"
#include "platform/TForm.h"
#include "platform/TMenuItem.h"

#include <QAction>
#include <QMenuBar>

namespace platform {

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
    QStringList captions;
    for (const TMenuItem* item : items_) {
        captions.append(item->Caption());
    }
    const QStringList marked = WithAccelerators(captions);
    for (std::size_t i = 0; i < items_.size(); ++i) {
        auto* action = new QAction(menuBar_);
        menuBar_->addAction(action);
        items_[i]->Attach(action, marked[static_cast<qsizetype>(i)]);
    }
}

} // namespace platform
