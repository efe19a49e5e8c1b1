// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

class QStyle;
class QWidget;

namespace sorvane::platform {

// The look a window built from a design keeps on every desktop: drawn in
// Fusion with the classic palette (ClassicPalette), as it was designed. The
// desktop's style (QT_STYLE_OVERRIDE, a platform theme's choice) and its
// colours reach the application's other windows, not these: Adwaita-Dark, for
// one, would draw a dark menu bar, a taller one, and light text on the
// designed white input field.

// A new instance of the style, for a proxy style to own as its base.
QStyle* CreateClassicStyle();

// Gives a widget the style and the classic palette. A window's child widgets
// take the palette from it; each widget needs the style of its own, and a
// popup, being a window, the palette as well.
void GiveClassicLook(QWidget& widget);

} // namespace sorvane::platform
