// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "MenuBarStyle.h"

#include <QPainter>
#include <QStyleOptionMenuItem>

namespace sorvane::platform {

namespace {

// Lays out menu bar items that have both a picture and a caption, and hands everything else to the
// base style unchanged. One test serves measuring and drawing alike, yielding null for an option
// of another kind or an item lacking either part. Both overrides add up picture, gap and caption
// in the same way, so the width asked for is the width later filled.
const QStyleOptionMenuItem* ItemWithPicture(const QStyleOption* option) {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    return item != nullptr && !item->icon.isNull() && !item->text.isEmpty() ? item : nullptr;
}

} // namespace

void MenuBarStyle::drawControl(ControlElement element, const QStyleOption* option,
                               QPainter* painter, const QWidget* widget) const {
    const QStyleOptionMenuItem* item =
        element == CE_MenuBarItem ? ItemWithPicture(option) : nullptr;
    if (item == nullptr) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    // The base style paints the ground and the highlight; picture and caption
    // go on top.
    QStyleOptionMenuItem ground = *item;
    // Only the copy is emptied: the icon and text of the original item are still drawn below.
    ground.icon = QIcon();
    ground.text.clear();
    QProxyStyle::drawControl(element, &ground, painter, widget);

    const bool enabled = (item->state & State_Enabled) != 0;
    // Both flags are needed: an item that is selected but not sunken keeps the ButtonText colour.
    const bool highlighted = (item->state & State_Selected) && (item->state & State_Sunken);
    const int iconSize = pixelMetric(PM_SmallIconSize, option, widget);
    const QSize textSize = item->fontMetrics.size(Qt::TextShowMnemonic, item->text);
    const int contentWidth = iconSize + kSpacing + textSize.width();
    // The added 1 makes up for QRect::center() rounding down. In an item 100 wide starting at 0
    // the centre is 49, so content 60 wide starts at 49 - 30 + 1 = 20 and leaves 20 on either
    // side.
    const QRect content(item->rect.center().x() - contentWidth / 2 + 1, item->rect.top(),
                        contentWidth, item->rect.height());

    const QRect iconRect(content.left(), content.center().y() - iconSize / 2 + 1, iconSize,
                         iconSize);
    item->icon.paint(painter, iconRect, Qt::AlignCenter, enabled ? QIcon::Normal : QIcon::Disabled);

    int alignment = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic | Qt::TextSingleLine;
    // The ampersand is still taken out of the caption here; only the underline goes.
    if (!styleHint(SH_UnderlineShortcut, item, widget)) {
        alignment |= Qt::TextHideMnemonic;
    }
    const QRect textRect = content.adjusted(iconSize + kSpacing, 0, 0, 0);
    drawItemText(painter, textRect, alignment, item->palette, enabled, item->text,
                 highlighted ? QPalette::HighlightedText : QPalette::ButtonText);
}

QSize MenuBarStyle::sizeFromContents(ContentsType type, const QStyleOption* option,
                                     const QSize& size, const QWidget* widget) const {
    const QStyleOptionMenuItem* item = type == CT_MenuBarItem ? ItemWithPicture(option) : nullptr;
    if (item == nullptr) {
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    }
    const int iconSize = pixelMetric(PM_SmallIconSize, option, widget);
    const QSize textSize = item->fontMetrics.size(Qt::TextShowMnemonic, item->text);
    // Replaces the size the caller measured. A 16 pixel picture and a caption 50 wide give 16 + 4
    // + 50 = 70.
    const QSize content(iconSize + kSpacing + textSize.width(),
                        std::max(iconSize, textSize.height()));
    return QProxyStyle::sizeFromContents(type, option, content, widget);
}

} // namespace sorvane::platform
