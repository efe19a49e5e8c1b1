// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors

#pragma once

#include <QLabel>
#include <QTextDocument>

// Whether a word-wrapped rich-text label shows all of its text: the text set
// in the label's own font at the label's width needs no more room than the
// label has, so nothing is cut at the side or the bottom.
inline bool ShowsAllOfItsText(const QLabel& label) {
    QTextDocument document;
    document.setDefaultFont(label.font());
    document.setDocumentMargin(0);
    document.setHtml(label.text());
    document.setTextWidth(label.contentsRect().width());
    return document.idealWidth() <= label.contentsRect().width() &&
           document.size().height() <= label.contentsRect().height() + 1;
}
