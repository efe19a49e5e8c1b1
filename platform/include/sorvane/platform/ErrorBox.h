// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include <QString>

namespace sorvane::core {
class Exception;
}

namespace sorvane::platform {

// What fits on the screen of an error box's text: a text of any length keeps
// its beginning and its end, joined by an ellipsis, and long runs without a
// space get places where the line may break; both only between graphemes.
// The quoted text the user typed is set apart in a bidirectional isolate, so
// that nothing in it can reorder the message around it.
QString ShownErrorText(const QString& text);

// Shows the error's message in a modal box owned by the application: the
// application title as caption, the stop icon, one OK button, the text always
// as plain text (the user's part isolated, see ShownErrorText), and a
// shortened text in full among the details. The control
// that had the focus gets it back afterwards.
void ShowErrorBox(const core::Exception& error);

} // namespace sorvane::platform
