// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "platform/TComponent.h"

#include "platform/DesignProperty.h"

namespace platform {

void TComponent::SetProperty(const DesignProperty& property) {
    property.RejectProperty(ClassName());
}

bool TComponent::InsertComponent(TComponent&) {
    return false;
}

} // namespace platform
