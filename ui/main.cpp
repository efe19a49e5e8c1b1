#include "ui/Program.h"

#include <QString>

int main() {
    return ui::RunProgram(QStringLiteral(SORVANE_VERSION));
}
