// Which controls of the automatic-backup group are enabled, and the example of the
// backup file name the group shows (the names themselves are the backup's to make).
#pragma once

enum class BackupExample { DateTime, Bak, KeptExtensionBak, Numbered };

struct BackupControls {
    bool general = false;      // interval, its labels and the three type choices
    bool keepExtension = false;  // "元の拡張子を保存"
    bool generations = false;    // the number of generations and its spin arrows
    bool exampleShown = false;   // the example and its label, shown and enabled
    BackupExample example = BackupExample::DateTime;

    bool operator==(const BackupControls&) const = default;
};

// selectedType: the checked type choice as 0, 1 or 2 (anything else counts as 0).
BackupControls BackupControlsFor(bool autoBackUp, int selectedType, bool keepExtension);
