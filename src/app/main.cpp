#include "Messages.h"
#include "QtMessages.h"
#include "StartupSequence.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QtMessages messages;
    SetMessages(&messages);
    InstallFontSubstitutions();
    const int code = RunProgram();
    SetMessages(nullptr);
    return code;
}
