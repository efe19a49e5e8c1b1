// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

// Drives the real main window the way a user does: typing into Edit1 and
// pressing Alt+C, reading any error box from the real modal dialog.

#include "../platform/ModalBoxReader.h"

#include "sorvane/platform/TEdit.h"
#include "sorvane/platform/TLabel.h"
#include "sorvane/ui/SorvaneUnit1.h"

#include <QStringList>
#include <QTest>

#include <memory>

inline std::unique_ptr<sorvane::ui::TSorvane> OpenWindow() {
    auto window = std::make_unique<sorvane::ui::TSorvane>();
    window->show();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window.get())) {
        return nullptr;
    }
    return window;
}

// Replaces the text of the input field by typing, as a user does.
inline void Type(sorvane::ui::TSorvane& window, const QString& text) {
    QWidget* field = window.Edit1->Widget();
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
}

// Alt+C; returns the error box it brought up, if any.
inline ShownBox PressAltC(sorvane::ui::TSorvane& window) {
    ModalBoxReader reader;
    QTest::keyClick(&window, Qt::Key_C, Qt::AltModifier);
    return reader.Box();
}

inline QStringList Results(const sorvane::ui::TSorvane& window) {
    QStringList texts;
    for (const sorvane::platform::TLabel* label :
         {window.Label9, window.Label10, window.Label11, window.Label12, window.Label13,
          window.Label14, window.Label15}) {
        texts.append(label->Caption());
    }
    return texts;
}
