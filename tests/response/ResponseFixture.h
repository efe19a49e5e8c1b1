// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

// Reaches the frequency-response window the way a user does (context menu of
// the schematic, double-click on it, Ctrl+R) and finds its parts by the
// object names it gives them.

#include "../ui/WindowFixture.h"

#include "sorvane/platform/TApplication.h"
#include "sorvane/platform/TImage.h"
#include "sorvane/ui/ResponseLink.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>

// The point of the client area at the centre of the schematic, and the
// widget a user's click there reaches first (a bevel lies over the picture).
inline QPoint SchematicCentre(const sorvane::ui::TSorvane& window) {
    return window.Image1->Widget()->geometry().center();
}
inline QWidget* WidgetUnderSchematicCentre(const sorvane::ui::TSorvane& window) {
    QWidget* area = window.ClientArea();
    QWidget* child = area->childAt(SchematicCentre(window));
    return child != nullptr ? child : area;
}

inline QWidget* FindResponseWindow(const sorvane::ui::TSorvane& window) {
    return window.findChild<QWidget*>(QStringLiteral("ResponseWindow"), Qt::FindDirectChildrenOnly);
}

// Right-click on the schematic; returns the menu that opened, if any.
inline QMenu* RightClickSchematic(sorvane::ui::TSorvane& window) {
    QWidget* target = WidgetUnderSchematicCentre(window);
    const QPoint local = target->mapFrom(window.ClientArea(), SchematicCentre(window));
    QContextMenuEvent event(QContextMenuEvent::Mouse, local, target->mapToGlobal(local));
    QApplication::sendEvent(target, &event);
    QMenu* menu = window.Response()->ContextMenu();
    return menu->isVisible() ? menu : nullptr;
}

// Opens the response window through the context menu's first item, chosen
// with the keyboard.
inline QWidget* OpenResponseFromMenu(sorvane::ui::TSorvane& window) {
    QMenu* menu = RightClickSchematic(window);
    if (menu == nullptr) {
        return nullptr;
    }
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
    QWidget* response = FindResponseWindow(window);
    if (response != nullptr) {
        (void)QTest::qWaitForWindowExposed(response);
    }
    return response;
}

// A main window that has calculated the design of `input`.
inline std::unique_ptr<sorvane::ui::TSorvane> WindowWithDesign(const QString& input) {
    std::unique_ptr<sorvane::ui::TSorvane> window = OpenWindow();
    if (window) {
        Type(*window, input);
        PressAltC(*window);
    }
    return window;
}

// Opens the response window and gives it the keyboard, as a click on it
// does (the offscreen platform moves the keyboard only when told).
inline QWidget* OpenActiveResponse(sorvane::ui::TSorvane& window) {
    QWidget* response = window.Response()->OpenResponseWindow();
    if (response == nullptr || !QTest::qWaitForWindowExposed(response)) {
        return nullptr;
    }
    response->activateWindow();
    QApplication::setActiveWindow(response);
    return QTest::qWaitForWindowActive(response) ? response : nullptr;
}

// The response window's settings go to a folder of the test's own, so a test
// never reads or changes a user's, and every program starts as on a first run.
inline void UsePrivateSettings(const QString& folder) {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
}

// Forgets what a test left in the response window's settings.
inline void ForgetResponseSettings() {
    QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Sorvane"),
              QStringLiteral("response-window"))
        .clear();
}

// The test programs run with the application object, which dispatches the
// main window's commands, and load the module from the build tree.
#define SORVANE_RESPONSE_TEST_MAIN(TestClass)                                                      \
    int main(int argc, char** argv) {                                                              \
        const QTemporaryDir settingsFolder;                                                        \
        UsePrivateSettings(settingsFolder.path());                                                 \
        sorvane::platform::TApplication application;                                               \
        application.Initialize();                                                                  \
        sorvane::ui::ResponseLink::SetModuleDirectories(                                           \
            {QStringLiteral(SORVANE_RESPONSE_MODULE_DIR)});                                        \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
