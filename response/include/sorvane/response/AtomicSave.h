// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include <QString>

#include <functional>
#include <optional>

class QIODevice;

namespace sorvane::response {

// Writes a file whole or not at all: `write` fills a temporary file in the
// target's folder, which then replaces the target in one rename. Returns
// nothing on success, else why it failed; a failed save leaves neither the
// temporary file nor a changed target behind. `write` returns false when it
// could not produce its content.
std::optional<QString> SaveAtomically(const QString& path,
                                      const std::function<bool(QIODevice&)>& write);

} // namespace sorvane::response
