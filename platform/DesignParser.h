// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include "DesignObject.h"

#include <string>
#include <string_view>

namespace sorvane::platform {

// Reads the text form of a stored design:
//
//   object Label1: TLabel        a component and its class
//     Left = 16                  whole number
//     Caption = 'It''s'#33       quoted text ('' for a quote, #n for a character)
//     Color = clLime             name
//     Font.Style = [fsBold]      set of names
//   end
//
// Blank lines and lines starting with "//" are ignored. Only the shape is
// checked here; names of classes, properties and values are checked when the
// design is built. Raises EDesignError naming the line of a malformed text.
DesignObject ParseDesign(std::string_view text, const std::string& source);

} // namespace sorvane::platform
