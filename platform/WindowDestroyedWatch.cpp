// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/platform/WindowDestroyedWatch.h"

#include <QMetaObject>

#include <xcb/xcb.h>

namespace sorvane::platform {

WindowDestroyedWatch::WindowDestroyedWatch(QWidget& window) : window_(&window) {}

bool WindowDestroyedWatch::nativeEventFilter(const QByteArray& eventType, void* message,
                                             qintptr* /*result*/) {
    if (closing_ || window_ == nullptr || eventType != "xcb_generic_event_t") {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The high bit marks an event another client sent.
    if ((event->response_type & 0x7F) != XCB_DESTROY_NOTIFY) {
        return false;
    }
    const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
    if (!window_->testAttribute(Qt::WA_WState_Created) ||
        destroyed->window != static_cast<xcb_window_t>(window_->winId())) {
        return false;
    }
    closing_ = true;
    // Not from inside Qt's handling of the event.
    QMetaObject::invokeMethod(
        window_,
        [window = window_] {
            if (window != nullptr) {
                window->close();
            }
        },
        Qt::QueuedConnection);
    return false;
}

} // namespace sorvane::platform
