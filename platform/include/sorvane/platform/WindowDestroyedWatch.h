// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include <QAbstractNativeEventFilter>
#include <QPointer>
#include <QWidget>

namespace sorvane::platform {

// Closes a window whose X window another client destroyed (a task manager,
// `xdotool windowclose`). Qt takes no notice of that: the widget stays
// "visible" without anything on the screen, and a program that ends when
// its main window closes would run on with no window at all. The close is
// the ordinary one, so the program ends as it would on the close button.
class WindowDestroyedWatch : public QAbstractNativeEventFilter {
public:
    explicit WindowDestroyedWatch(QWidget& window);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    QPointer<QWidget> window_;
    bool closing_ = false;
};

} // namespace sorvane::platform
