// The main window's web search, opening the selection as a path, help and about box.
#include <QAction>
#include <QApplication>

#include "app/windows/Unit1.h"
#include "platform/windows/SynEdit.h"
#include "shell/windows/ProgramIcon.h"
#include "shell/windows/ShellCommands.h"
#include "shell/windows/VersionInfoWindow.h"

void TForm1::BuildShellCommands() {
    const QIcon icon = ::ProgramIcon();
    setWindowIcon(icon);
    QApplication::setWindowIcon(icon);  // the program's boxes and dialogs carry it too
    AboutBox = new TAboutBox(this);
    connect(WebSearch, &QAction::triggered, this, &TForm1::WebSearchExecute);
    connect(OpenFolder, &QAction::triggered, this, &TForm1::OpenFolderExecute);
    connect(Help, &QAction::triggered, this, &TForm1::HelpExecute);
    connect(Version, &QAction::triggered, this, &TForm1::VersionExecute);
}

void TForm1::WebSearchExecute() { shell::WebSearchExecute(this, *SynEdit1, Settings.SelSearchList); }

void TForm1::OpenFolderExecute() { shell::OpenFolderExecute(this, *SynEdit1); }

void TForm1::HelpExecute() { shell::HelpExecute(programDir_); }

void TForm1::VersionExecute() { AboutBox->exec(); }
