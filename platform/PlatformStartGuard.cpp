// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/platform/PlatformStartGuard.h"

#include "sorvane/core/TerminalText.h"

#include <QList>
#include <QtGlobal>

#include <string>
#include <string_view>

#include <fcntl.h>
#include <sys/mman.h>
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
// The standard error the program was started with, while what the platform
// libraries write there themselves is held in an anonymous file; -1 when
// nothing is held.
int gStandardError = -1;
int gHeldOutput = -1;

// The window platforms' own libraries write to the standard error directly,
// past Qt's message handler: libwayland-client, tried first by a platform
// list such as "wayland;xcb", writes "error: XDG_RUNTIME_DIR is invalid or
// not set in the environment." before Qt falls back to the next platform.
void HoldStandardError() {
    const int held = ::memfd_create("sorvane-platform-start", MFD_CLOEXEC);
    if (held < 0) {
        return;
    }
    const int saved = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (saved < 0 || ::dup2(held, STDERR_FILENO) < 0) {
        if (saved >= 0) {
            ::close(saved);
        }
        ::close(held);
        return;
    }
    gStandardError = saved;
    gHeldOutput = held;
}

// Puts the program's standard error back; with `passOn`, what was held is
// written to it first.
void ReleaseStandardError(bool passOn) {
    if (gHeldOutput < 0) {
        return;
    }
    ::dup2(gStandardError, STDERR_FILENO);
    if (passOn) {
        char buffer[4096];
        ssize_t count = 0;
        off_t offset = 0;
        while ((count = ::pread(gHeldOutput, buffer, sizeof buffer, offset)) > 0) {
            offset += count;
            for (ssize_t done = 0; done < count;) {
                const ssize_t written =
                    ::write(STDERR_FILENO, buffer + done, static_cast<size_t>(count - done));
                if (written <= 0) {
                    break;
                }
                done += written;
            }
        }
    }
    ::close(gStandardError);
    ::close(gHeldOutput);
    gStandardError = -1;
    gHeldOutput = -1;
}

// A display name is whatever the environment holds: written as the command
// line writes a value it repeats, so that no control character, C1 control or
// bidirectional override reaches the terminal.
QByteArray Quoted(const QByteArray& value) {
    const std::string shown =
        core::TerminalText::visible(std::string_view(value.constData(), size_t(value.size())));
    return '"' + QByteArray(shown.data(), qsizetype(shown.size())) + '"';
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
        // What the platform libraries wrote would only repeat the line in
        // their own words.
        ReleaseStandardError(false);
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
    HoldStandardError();
}

PlatformStartGuard::~PlatformStartGuard() {
    ReleaseStandardError(true);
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
