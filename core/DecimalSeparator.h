// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

namespace core {

// The decimal separator used by both directions of text conversion. It is
// "." until the application sets it from the regional settings, and the
// application sets it again whenever the settings change.
char DecimalSeparator();
void SetDecimalSeparator(char separator);

} // namespace core
