/*
 * Sets up Qt and the message boxes around the run, whose exit code it returns.
 */
#include "Messages.h"
#include "MessageBoxes.h"
#include "StartupSequence.h"

#include <QApplication>

using namespace kestrow;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    MessageBoxes messages;
    SetMessages(&messages);
    InstallQtTranslations();
    InstallFontSubstitutions();
    const int code = RunProgram();
    // Withdraws the pointer before the local object is destroyed.
    SetMessages(nullptr);
    return code;
}
