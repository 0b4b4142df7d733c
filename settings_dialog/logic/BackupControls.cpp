/*
 * Turns the backup check box, the checked type and the keep-extension box into the group's enabled
 * controls and its example name; with backup off, every control stays off.
 */
#include "settings_dialog/logic/BackupControls.h"

BackupControls BackupControlsFor(bool autoBackUp, int selectedType, bool keepExtension) {
    BackupControls c;
    if (!autoBackUp) return c;
    c.general = true;
    c.exampleShown = true;
    switch (selectedType) {
        case 1:
            c.keepExtension = true;
            c.example = keepExtension ? BackupExample::KeptExtensionBak : BackupExample::Bak;
            break;
        case 2:
            c.generations = true;
            c.example = BackupExample::Numbered;
            break;
        // Type 0 and any value other than 1 or 2 land here.
        default:
            c.example = BackupExample::DateTime;
            break;
    }
    return c;
}
