// The start-up page: the program's shortcuts on the desktop and in the applications menu.
#include <QRadioButton>

#include "platform/windows/Dialogs.h"
#include "settings_dialog/windows/SettingDlgText.h"
#include "settings_dialog/windows/Unit2.h"

namespace {

// Item 0 stands for a shortcut that is there, item 1 for one that is not.
void ShowPresence(const std::array<QRadioButton*, 2>& items, bool present) {
    items[present ? 0 : 1]->setChecked(true);
}

}  // namespace

void TSettingDlg::TabSheet5Show() {
    const ShortcutFolders folders = ShortcutFoldersNow();
    ShowPresence(RadioGroup1Items, ShortcutExists(folders, ShortcutPlace::Desktop));
    ShowPresence(RadioGroup2Items, ShortcutExists(folders, ShortcutPlace::StartMenu));
}

void TSettingDlg::Button2Click() {
    const ShortcutFolders folders = ShortcutFoldersNow();
    bool createFailed = false, deleteFailed = false;
    const std::pair<const std::array<QRadioButton*, 2>*, ShortcutPlace> steps[2] = {
        {&RadioGroup1Items, ShortcutPlace::Desktop}, {&RadioGroup2Items, ShortcutPlace::StartMenu}};
    for (const auto& [items, place] : steps) {
        if ((*items)[0]->isChecked()) {
            createFailed |= CreateShortcut(folders, place, ProgramShortcut) != ShortcutOutcome::Done;
        } else {
            // A folder that cannot be removed is no failure of the user's choice: the
            // shortcut is gone, and the folder is missing already (an untouched page
            // deleting a shortcut that is not there) or keeps files of its own.
            deleteFailed |= DeleteShortcut(folders, place) == ShortcutOutcome::LinkNotDeleted;
        }
    }
    // One box per kind of failure, however many of the two steps it hit.
    if (createFailed)
        Dialogs::Current().Message(this, SettingDlgText::kCreateFailed, SettingDlgText::kCaptionError,
                                   Dialogs::Buttons::Ok);
    if (deleteFailed)
        Dialogs::Current().Message(this, SettingDlgText::kDeleteFailed, SettingDlgText::kCaptionError,
                                   Dialogs::Buttons::Ok);
}
