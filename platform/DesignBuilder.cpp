// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#include "DesignBuilder.h"

#include "sorvane/platform/EDesignError.h"
#include "sorvane/platform/TBevel.h"
#include "sorvane/platform/TEdit.h"
#include "sorvane/platform/TForm.h"
#include "sorvane/platform/TImage.h"
#include "sorvane/platform/TLabel.h"
#include "sorvane/platform/TMainMenu.h"
#include "sorvane/platform/TMenuItem.h"

#include <QString>

#include <memory>

namespace sorvane::platform {

// Turns the parsed tree of DesignObjects into live components, depth first. BuildComponent asks
// CreateComponent for an instance by exact class name, hands it to the form, inserts it into its
// parent, applies its properties and then recurses into its children. A null from CreateComponent
// becomes an EDesignError there, because only BuildComponent knows the source and the line.
std::unique_ptr<TComponent> CreateComponent(const std::string& className, TForm& owner) {
    if (className == "TLabel") {
        return std::make_unique<TLabel>(owner);
    }
    if (className == "TEdit") {
        return std::make_unique<TEdit>(owner);
    }
    if (className == "TBevel") {
        return std::make_unique<TBevel>(owner);
    }
    if (className == "TImage") {
        return std::make_unique<TImage>(owner);
    }
    if (className == "TMainMenu") {
        return std::make_unique<TMainMenu>(owner);
    }
    if (className == "TMenuItem") {
        return std::make_unique<TMenuItem>(owner);
    }
    return nullptr;
}

void BuildComponent(const DesignObject& object, TComponent& parent, TForm& form,
                    const std::string& source) {
    std::unique_ptr<TComponent> created = CreateComponent(object.className, form);
    if (!created) {
        throw EDesignError(source, object.line, "unknown class \"" + object.className + "\"");
    }
    const QString name = QString::fromStdString(object.name);
    // Looked up in the form, not in the parent, so a name must be unique across the whole design.
    // The check has to precede AddComponent, or the new component could be found as its own
    // duplicate.
    if (form.FindComponent(name) != nullptr) {
        throw EDesignError(source, object.line, "a second component named \"" + object.name + "\"");
    }
    created->SetName(name);
    // Taken before the move below empties the pointer; the object itself stays where it is.
    TComponent& component = *created;
    form.AddComponent(std::move(created));
    if (!parent.InsertComponent(component)) {
        throw EDesignError(source, object.line,
                           std::string(parent.ClassName()) + " cannot hold " + object.className);
    }
    for (const DesignProperty& property : object.properties) {
        component.SetProperty(property);
    }
    for (const DesignObject& child : object.children) {
        BuildComponent(child, component, form, source);
    }
    // Comes last, so a component's own properties are set and its children have had their Loaded
    // call by now.
    component.Loaded();
}

} // namespace sorvane::platform
