// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) The Sorvane authors

// The floor of a Qt Widgets start: one QApplication and one QLabel the size
// of Sorvane's client area (647 x 302), nothing else. Whatever Sorvane costs
// beyond this program is its own share; what this program costs is Qt's.
#include <QApplication>
#include <QLabel>
#include <QString>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QLabel label(QStringLiteral("Sorvane"));
    label.setWindowTitle(QStringLiteral("Qt floor"));
    label.resize(647, 302);
    label.show();
    return QApplication::exec();
}
