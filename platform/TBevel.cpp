// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/platform/TBevel.h"

#include "sorvane/platform/DesignProperty.h"
#include "sorvane/platform/TForm.h"

#include <QPainter>

namespace sorvane::platform {

namespace {

class BevelView : public QWidget {
public:
    BevelView(const TBevel& bevel, QWidget* parent) : QWidget(parent), bevel_(bevel) {}

protected:
    // The top-left colour goes first and the bottom-right one over it, so the
    // top-right and bottom-left corner pixels take the bottom-right colour.
    void paintEvent(QPaintEvent*) override {
        const int right = width() - 1;
        const int bottom = height() - 1;
        if (right < 0 || bottom < 0) {
            return;
        }
        const QColor highlight = ToQColor(clBtnHighlight);
        const QColor shadow = ToQColor(clBtnShadow);
        const bool raised = bevel_.Style() == bsRaised;
        QPainter painter(this);
        painter.setPen(raised ? highlight : shadow);
        painter.drawLine(0, 0, right, 0);
        painter.drawLine(0, 0, 0, bottom);
        painter.setPen(raised ? shadow : highlight);
        painter.drawLine(right, 0, right, bottom);
        painter.drawLine(0, bottom, right, bottom);
    }

private:
    const TBevel& bevel_;
};

} // namespace

TBevel::TBevel(TForm& owner) : TControl(owner, new BevelView(*this, owner.ClientArea())) {}

void TBevel::SetStyle(TBevelStyle style) {
    style_ = style;
    Widget()->update();
}

void TBevel::SetProperty(const DesignProperty& property) {
    if (property.Name() == "Style") {
        SetStyle(property.AsEnum(BevelStyleFromName));
    } else {
        TControl::SetProperty(property);
    }
}

} // namespace sorvane::platform
