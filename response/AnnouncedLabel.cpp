// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/response/AnnouncedLabel.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace sorvane::response {

namespace {

// A label that assistive technology sees as an alert, named by its caption and text together. The
// first label built installs the factory that wraps such labels in this interface. Announce then
// changes the text, reports the changed name and, on a visible label, hides and shows it so that
// the alert is raised again.
class AnnouncedAccessible : public QAccessibleWidget {
public:
    explicit AnnouncedAccessible(AnnouncedLabel* label)
        : QAccessibleWidget(label, QAccessible::AlertMessage) {}

    QString text(QAccessible::Text kind) const override {
        const auto* label = static_cast<const AnnouncedLabel*>(widget());
        if (kind == QAccessible::Name) {
            return label->text().isEmpty()
                       ? label->Caption()
                       : label->Caption() + QStringLiteral(": ") + label->text();
        }
        return QAccessibleWidget::text(kind);
    }
};

// Null for any other object leaves it to Qt's other factories.
QAccessibleInterface* AnnouncedFactory(const QString&, QObject* object) {
    if (auto* label = dynamic_cast<AnnouncedLabel*>(object)) {
        return new AnnouncedAccessible(label);
    }
    return nullptr;
}

} // namespace

AnnouncedLabel::AnnouncedLabel(const QString& caption, QWidget* parent)
    : QLabel(parent), caption_(caption) {
    // The static's initialiser runs once, however many labels are made.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(AnnouncedFactory);
        return true;
    }();
    (void)factoryInstalled;
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
}

void AnnouncedLabel::Announce(const QString& text) {
    if (text == this->text()) {
        return;
    }
    // Set before the event goes out, since a reader answering it asks for the name, which is built
    // from this text.
    setText(text);
    QAccessibleEvent name(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&name);
    if (isVisible() && !text.isEmpty()) {
        // Hidden and shown again before anything is painted: nothing moves
        // on screen, and the screen reader hears the alert turn showing.
        setVisible(false);
        setVisible(true);
    }
}

} // namespace sorvane::response
