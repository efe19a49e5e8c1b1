// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors

// A valid Qt plugin of another interface: what a wrong file in the response
// module's place looks like to the loader.

#include <QObject>
#include <QtPlugin>

class ForeignPlugin : public QObject {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.example.NotTheResponseModule/1.0")
};

#include "ForeignPlugin.moc"
