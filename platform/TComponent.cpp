// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "sorvane/platform/TComponent.h"

#include "sorvane/platform/DesignProperty.h"

namespace sorvane::platform {

void TComponent::SetProperty(const DesignProperty& property) {
    property.RejectProperty(ClassName());
}

bool TComponent::InsertComponent(TComponent&) {
    return false;
}

} // namespace sorvane::platform
