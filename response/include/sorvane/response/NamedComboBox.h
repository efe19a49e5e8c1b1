// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors
#pragma once

#include <QComboBox>

namespace sorvane::response {

// A drop-down list that a screen reader names by its accessible name, with
// the chosen item as its value. Qt on Linux names a combo box by the item
// shown, so the treble and the bass pot's taper boxes both read "Log 10 %
// (A)" and could not be told apart.
class NamedComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit NamedComboBox(QWidget* parent);
};

} // namespace sorvane::response
