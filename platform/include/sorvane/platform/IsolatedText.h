// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include <QString>
#include <QStringView>

namespace sorvane::platform {

// The one rule for showing a text the program did not write (what the user
// typed, a file name) inside a message: when the text holds a character that
// can reorder what follows it (right-to-left letters and numbers, the
// explicit embeddings, overrides and isolates, a paragraph separator), it is
// set apart in a first-strong isolate (U+2068 ... U+2069), so that nothing in
// it can reorder the message around it; any other text is returned as it is.
// The isolate ends every embedding and override opened inside it; what could
// still escape is taken care of: a pop of an isolate the text never opened is
// dropped (it would end ours), isolates the text leaves open are closed
// before ours, and at a paragraph separator, where every isolate ends, ours
// is closed and opened again.
//
// It lives apart from the platform library, with nothing but Qt Core, so
// that the response window's module applies the same rule without a second
// copy of the platform.
QString IsolatedText(QStringView text);

} // namespace sorvane::platform
