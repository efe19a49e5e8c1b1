// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/platform/TLabel.h"

#include "sorvane/platform/DesignProperty.h"
#include "sorvane/platform/TForm.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QPainter>

namespace sorvane::platform {

namespace {

class LabelView : public QWidget {
public:
    LabelView(const TLabel& label, QWidget* parent) : QWidget(parent), label_(label) {}

    const TLabel& Label() const { return label_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), ToQColor(label_.Color(), palette()));
        painter.setPen(ToQColor(label_.Font().Color(), palette()));
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                         label_.Caption());
    }

private:
    const TLabel& label_;
};

// The label paints its text itself, so it tells assistive technology what it
// shows.
class LabelAccessible : public QAccessibleWidget {
public:
    explicit LabelAccessible(LabelView* view) : QAccessibleWidget(view, QAccessible::StaticText) {}

    QString text(QAccessible::Text kind) const override {
        const TLabel& label = static_cast<LabelView*>(widget())->Label();
        if (kind == QAccessible::Name) {
            return label.Caption();
        }
        if (kind == QAccessible::Description) {
            return label.Hint();
        }
        return QAccessibleWidget::text(kind);
    }
};

QAccessibleInterface* LabelAccessibleFactory(const QString&, QObject* object) {
    if (auto* view = dynamic_cast<LabelView*>(object)) {
        return new LabelAccessible(view);
    }
    return nullptr;
}

} // namespace

TLabel::TLabel(TForm& owner) : TControl(owner, new LabelView(*this, owner.ClientArea())) {
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(LabelAccessibleFactory);
        return true;
    }();
    (void)factoryInstalled;
    AdjustSize();
}

void TLabel::SetCaption(const QString& caption) {
    if (caption == caption_) {
        return;
    }
    caption_ = caption;
    AdjustSize();
    Widget()->update();
    QAccessibleEvent event(Widget(), QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void TLabel::SetAutoSize(bool autoSize) {
    autoSize_ = autoSize;
    AdjustSize();
}

void TLabel::SetProperty(const DesignProperty& property) {
    if (property.Name() == "Caption") {
        SetCaption(property.AsString());
    } else if (property.Name() == "AutoSize") {
        SetAutoSize(property.AsBool());
    } else {
        TControl::SetProperty(property);
    }
}

void TLabel::Loaded() {
    FitToCaption();
}

void TLabel::ChangeScale(int numerator, int denominator) {
    TControl::ChangeScale(numerator, denominator);
    AdjustSize();
}

void TLabel::FontChanged() {
    TControl::FontChanged();
    AdjustSize();
}

void TLabel::VisibleChanged() {
    if (Visible() && sizeStale_) {
        FitToCaption();
    }
}

// While the form reads its design, caption and font arrive one property at a
// time; measuring each state in between would load a font for it that the
// window never shows. Loaded() measures once they are all in.
void TLabel::AdjustSize() {
    if (Owner()->Loading()) {
        return;
    }
    FitToCaption();
}

// An empty caption is measured as one space, so that an empty label keeps a
// visible stub of its colour. A hidden label is measured when it is shown:
// measuring loads its font, and the warning's face and size, hidden at start,
// are used nowhere else (1.9 million instructions of the start-up).
void TLabel::FitToCaption() {
    if (!autoSize_) {
        return;
    }
    if (!Visible()) {
        sizeStale_ = true;
        return;
    }
    sizeStale_ = false;
    const QFontMetrics metrics(Font().ToQFont());
    const QString measured = caption_.isEmpty() ? QStringLiteral(" ") : caption_;
    SetBounds(Left(), Top(), metrics.horizontalAdvance(measured), metrics.height());
}

} // namespace sorvane::platform
