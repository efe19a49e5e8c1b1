// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include <QLabel>

namespace sorvane::response {

// A line whose changes a screen reader announces without the user going to
// it: the status line, the build warnings, the advice. Over AT-SPI it is an
// alert named "<caption>: <text>", and each new text is shown anew (an
// alert that turns showing is what screen readers speak at once).
class AnnouncedLabel : public QLabel {
public:
    AnnouncedLabel(const QString& caption, QWidget* parent);

    const QString& Caption() const { return caption_; }
    // Shows the text; announced when it differs from the last one and the
    // line is on screen.
    void Announce(const QString& text);

private:
    QString caption_;
};

} // namespace sorvane::response
