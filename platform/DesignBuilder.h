// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include "DesignObject.h"

#include <memory>
#include <string>

namespace sorvane::platform {

class TComponent;
class TForm;

// The component factory of the design reader: a new component of the class
// a design names, owned by `owner`; null for a class it does not know.
std::unique_ptr<TComponent> CreateComponent(const std::string& className, TForm& owner);

// Builds one object of the design and everything inside it, in the order
// written: that order is the creation order, which decides what is drawn on
// top. The form takes each component; `parent` holds it. Raises EDesignError
// naming the line for an unknown class, a second component of one name, or
// a component the parent cannot hold.
void BuildComponent(const DesignObject& object, TComponent& parent, TForm& form,
                    const std::string& source);

} // namespace sorvane::platform
