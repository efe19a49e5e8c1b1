// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/platform/PlatformStartGuard.h"

#include <QList>
#include <QtGlobal>

#include <unistd.h>

namespace sorvane::platform {

namespace {

struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};

QtMessageHandler gPreviousHandler = nullptr;
QList<HeldMessage>* gHeld = nullptr;

QByteArray Escaped(const QByteArray& value) {
    QByteArray shown;
    for (const char c : value) {
        const auto code = static_cast<unsigned char>(c);
        if (code < 0x20 || code == 0x7F) {
            shown += "\\x" + QByteArray::number(code, 16).rightJustified(2, '0');
        } else {
            shown += c;
        }
    }
    return shown;
}

QByteArray Quoted(const QByteArray& value) {
    return '"' + Escaped(value) + '"';
}

QByteArray EnvironmentValue(const char* name, bool& set) {
    set = qEnvironmentVariableIsSet(name);
    return qgetenv(name);
}

void Guard(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        bool displaySet = false;
        bool waylandSet = false;
        const QByteArray display = EnvironmentValue("DISPLAY", displaySet);
        const QByteArray wayland = EnvironmentValue("WAYLAND_DISPLAY", waylandSet);
        const QByteArray line = PlatformStartGuard::FailureLine(qgetenv("QT_QPA_PLATFORM"), display,
                                                                displaySet, wayland, waylandSet);
        // Qt is in no state to go on, nor to be torn down: write and leave.
        const ssize_t written = ::write(STDERR_FILENO, line.constData(), size_t(line.size()));
        static_cast<void>(written);
        ::_exit(1);
    }
    gHeld->append({type, QByteArray(context.category != nullptr ? context.category : ""), text});
}

} // namespace

PlatformStartGuard::PlatformStartGuard() {
    gHeld = new QList<HeldMessage>();
    gPreviousHandler = qInstallMessageHandler(Guard);
}

PlatformStartGuard::~PlatformStartGuard() {
    qInstallMessageHandler(gPreviousHandler);
    for (const HeldMessage& message : *gHeld) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
        qt_message_output(message.type, context, message.text);
    }
    delete gHeld;
    gHeld = nullptr;
}

QByteArray PlatformStartGuard::FailureLine(const QByteArray& platforms, const QByteArray& display,
                                           bool displaySet, const QByteArray& waylandDisplay,
                                           bool waylandDisplaySet) {
    const auto xDisplay = [&]() -> QByteArray {
        return displaySet ? "X display " + Quoted(display) + " (DISPLAY)"
                          : QByteArray("DISPLAY is not set");
    };
    QList<QByteArray> tried;
    const QList<QByteArray> names = platforms.split(';');
    for (const QByteArray& name : names) {
        // The plugin's options follow its name after a colon.
        const qsizetype colon = name.indexOf(':');
        const QByteArray plugin = (colon < 0 ? name : name.left(colon)).trimmed();
        if (plugin.isEmpty()) {
            continue;
        }
        if (plugin == "xcb") {
            tried.append(xDisplay());
        } else if (plugin.startsWith("wayland")) {
            tried.append(waylandDisplaySet
                             ? "Wayland display " + Quoted(waylandDisplay) + " (WAYLAND_DISPLAY)"
                             : QByteArray("WAYLAND_DISPLAY is not set"));
        } else {
            tried.append("window platform " + Quoted(plugin) +
                         " (QT_QPA_PLATFORM) is unknown or could not start");
        }
    }
    if (tried.isEmpty()) {
        // Without a choice Qt takes the X display.
        tried.append(xDisplay());
    }
    return "sorvane: no display could be opened: " + tried.join("; ") + '\n';
}

} // namespace sorvane::platform
