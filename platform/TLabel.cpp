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
    void showEvent(QShowEvent* event) override {
        QWidget::showEvent(event);
        if (label_.Alert()) {
            QAccessibleEvent alert(this, QAccessible::Alert);
            QAccessible::updateAccessibility(&alert);
        }
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), ToQColor(label_.Color()));
        painter.setPen(ToQColor(label_.Font().Color()));
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                         label_.Caption());
    }

private:
    const TLabel& label_;
};

// The label paints its text itself, so it tells assistive technology what it
// shows: its caption as name and as text, or, beside a caption label, that
// caption as name and its own as text.
class LabelAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit LabelAccessible(LabelView* view) : QAccessibleWidget(view, QAccessible::StaticText) {}

    QAccessible::Role role() const override {
        return Label().Alert() ? QAccessible::AlertMessage : QAccessible::StaticText;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override {
        const TLabel& label = Label();
        if (kind == QAccessible::Name) {
            return label.CaptionLabel() != nullptr ? label.CaptionLabel()->Caption()
                                                   : label.Caption();
        }
        if (kind == QAccessible::Value) {
            return label.Caption();
        }
        if (kind == QAccessible::Description) {
            return label.Hint();
        }
        return QAccessibleWidget::text(kind);
    }

    QList<std::pair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override {
        auto found = QAccessibleWidget::relations(match);
        const TLabel* caption = Label().CaptionLabel();
        if (caption != nullptr && (match & QAccessible::Labelled)) {
            if (QAccessibleInterface* iface =
                    QAccessible::queryAccessibleInterface(caption->Widget())) {
                found.append({iface, QAccessible::Labelled});
            }
        }
        return found;
    }

    // Static text: no selection, no cursor, no places of characters.
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int start, int end) const override {
        return Label().Caption().mid(start, end - start);
    }
    int characterCount() const override { return static_cast<int>(Label().Caption().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* start, int* end) const override {
        *start = offset;
        *end = offset;
        return {};
    }

private:
    const TLabel& Label() const { return static_cast<LabelView*>(widget())->Label(); }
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
    const QString previous = caption_;
    caption_ = caption;
    AdjustSize();
    Widget()->update();
    // The text changed; so did the name unless a caption label gives it.
    QAccessibleTextUpdateEvent text(Widget(), 0, previous, caption_);
    QAccessible::updateAccessibility(&text);
    if (CaptionLabel() == nullptr) {
        QAccessibleEvent name(Widget(), QAccessible::NameChanged);
        QAccessible::updateAccessibility(&name);
    }
}

void TLabel::SetAlert(bool alert) {
    alert_ = alert;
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
