// The settings dialog from the main window: F4 opens it on its first page, Ctrl+F7 on
// the web-search page; OK applies what it took over at once.
#include <QAction>

#include "app/windows/Unit1.h"
#include "settings_dialog/windows/Unit2.h"

void TForm1::CreateSettingDlg() {
    SettingDlg = new TSettingDlg(this);
    connect(Setting, &QAction::triggered, this, &TForm1::SettingExecute);
    connect(WebSearchSet, &QAction::triggered, this, &TForm1::WebSearchSetExecute);
}

void TForm1::SettingExecute() { ShowSettingDialog(TSettingDlg::TabSheet1); }

void TForm1::WebSearchSetExecute() { ShowSettingDialog(TSettingDlg::TabSheet6); }

void TForm1::ShowSettingDialog(int page) {
    if (SettingDlg->Run(Settings, static_cast<TSettingDlg::Page>(page))) ApplySettings();
}
