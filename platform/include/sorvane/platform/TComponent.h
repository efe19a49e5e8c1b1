// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include <QString>

namespace sorvane::platform {

class DesignProperty;
class TForm;

// A named part of a form, built from the stored design. The form owns every
// component for its whole life.
class TComponent {
public:
    explicit TComponent(TForm* owner) : owner_(owner) {}
    virtual ~TComponent() = default;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    const QString& Name() const { return name_; }
    void SetName(const QString& name) { name_ = name; }
    TForm* Owner() const { return owner_; }

    virtual const char* ClassName() const = 0;

    // Applies one property of the stored design. A property the class does
    // not have is rejected with the design's line.
    virtual void SetProperty(const DesignProperty& property);

    // Takes a component the design places inside this one. Returns false for
    // a kind of component this one cannot hold; the default holds none.
    virtual bool InsertComponent(TComponent& child);

    // Called once the component's properties and those of everything inside it
    // are read.
    virtual void Loaded() {}

private:
    TForm* owner_;
    QString name_;
};

} // namespace sorvane::platform
