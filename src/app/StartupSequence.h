#pragma once
// The program's start: single instance, password, main window, splash, tool bar or floating menu,
// message loop.
#include "Startup.h"

#include <QString>
#include <functional>

namespace kestrow {

struct StartupSteps {
    QString programFolder;                  // empty: the folder of the program file
    AskPassword askPassword;                // empty: the password dialog
    std::function<void()> openDataFolder;   // empty: the main window's OpenDataFolder
};

class MainWindow;

// Gives the main window the factories of the working windows and of the labour-insurance list that
// its commands open.
void RegisterWorkingWindows(MainWindow& main);

// From the program folder to the tool bar or the floating menu; the main window then exists in
// MainF. False when the password ended the start (no window was created).
bool StartProgram(const StartupSteps& steps = {});

// The whole run with the application object already made: returns the exit code. A second copy
// beeps, warns and ends at once.
int RunProgram();

}  // namespace kestrow
