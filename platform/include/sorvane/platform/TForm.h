// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include "sorvane/platform/Enumerations.h"
#include "sorvane/platform/TComponent.h"
#include "sorvane/platform/TFont.h"

#include <QMainWindow>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace sorvane::platform {

class TMainMenu;
class TMenuItem;

// A window built from a stored design. It owns its components; a derived
// form registers its handlers by name, reads its design, then finds its
// controls by name.
//
// The designed client size is the area below the menu bar; the window is
// placed by its outer top-left corner. With the border styles of a fixed
// window (bsToolWindow, bsSingle, ...) it cannot be resized; with bsSizeable,
// the default, it opens at the designed size and the user may resize it.
class TForm : public QMainWindow, public TComponent {
public:
    using Handler = std::function<void(TComponent* sender)>;

    TForm();
    ~TForm() override;

    const char* ClassName() const override { return "TForm"; }

    QWidget* ClientArea() const { return clientArea_; }
    TColor Color() const { return color_; }
    const TFont& Font() const { return font_; }
    const QString& Caption() const { return caption_; }
    TFormBorderStyle BorderStyle() const { return borderStyle_; }
    int ClientWidth() const { return clientWidth_; }
    int ClientHeight() const { return clientHeight_; }
    TMainMenu* Menu() const { return menu_; }

    // Reads the design from a file or a resource (":/...") and builds the
    // form from it. Raises EDesignError for a design it cannot build.
    void ReadDesign(const QString& path);
    void ReadDesignText(std::string_view text, const std::string& source);

    // True while ReadDesignText builds the components, which get their
    // properties one by one; like a designer's loading state, it lets them
    // leave work that depends on several properties to their Loaded().
    bool Loading() const { return loading_; }

    Handler FindHandler(const std::string& name) const;

    TComponent* FindComponent(const QString& name) const;
    // The component of that name and class; raises core::Exception when the
    // design has none, so a form never runs with a control missing.
    template <typename T> T* Component(const QString& name) const {
        static_assert(std::is_base_of_v<TComponent, T>);
        auto* component = dynamic_cast<T*>(FindComponent(name));
        if (component == nullptr) {
            ThrowMissing(name);
        }
        return component;
    }

    // Scales the form to a screen of `screenPixelsPerInch`: the font by the
    // ratio of the densities, then places and sizes by the ratio of the
    // font's new text height to the designed one.
    void ScaleToDensity(int screenPixelsPerInch);

    // Closes the window; closing the application's main form ends the program.
    void Close();

    void SetProperty(const DesignProperty& property) override;
    bool InsertComponent(TComponent& child) override;
    void Loaded() override;

    // The design reader's way of handing over what it creates.
    void AddComponent(std::unique_ptr<TComponent> component);

protected:
    void RegisterHandler(const std::string& name, Handler handler);

    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    [[noreturn]] void ThrowMissing(const QString& name) const;
    void ApplyColor();
    void ApplyFont();
    void ApplyBorderStyle();
    void FitToClientSize();
    void WatchWindowState();
    void ReleaseFixedSize();

    QWidget* clientArea_;
    std::vector<std::unique_ptr<TComponent>> components_;
    std::map<std::string, Handler> handlers_;

    QString caption_;
    TColor color_ = clBtnFace;
    TFont font_;
    TFormBorderStyle borderStyle_ = bsSizeable;
    int left_ = 0;
    int top_ = 0;
    int clientWidth_ = 0;
    int clientHeight_ = 0;
    int pixelsPerInch_ = 96;
    int textHeight_ = 0;
    TMainMenu* menu_ = nullptr;
    std::unique_ptr<DesignProperty> pendingMenu_;
    bool loading_ = false;
    // The fixed size is lifted while a compositor holds the window maximized.
    QSize fixedSize_;
    bool fixedSizeReleased_ = false;
    bool watchingWindowState_ = false;
};

} // namespace sorvane::platform
