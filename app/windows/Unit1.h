// The main window: the memo editor, its commands and menus, the settings and the memo.
#pragma once

#include <QDateTime>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "app/logic/ApplySettingsRules.h"
#include "app/logic/Backup.h"
#include "app/logic/MemoLimits.h"
#include "app/logic/Settings.h"
#include "codeconv/logic/PzConv.h"
#include "platform/logic/MemoFile.h"
#include "platform/windows/SelectionExtent.h"

class QAction;
class QMenu;
class SynEdit;
class FindReplaceCommands;
class PasswordProtector;

class TForm1 : public QMainWindow {
    Q_OBJECT

public:
    // programDir: the program's own folder, with its trailing "/" (file-system bytes).
    // Throws std::runtime_error with the platform's message when the settings file is
    // missing and cannot be created.
    explicit TForm1(std::string programDir, QWidget* parent = nullptr);
    ~TForm1() override;

    // Set when a failure asked the program to end: the message loop stops at its next
    // turn and closing does not write anything.
    bool EndRequested() const { return endRequested_; }

    // ---- state (names as the program's documentation gives them) ------------------------
    std::string MemoFilePath;  // file-system bytes
    std::string IniFilePath;
    ::Settings Settings;
    MemoFile MemoFileStream;
    // The memo's bytes as every write puts them on disk. After an edit it is brought up
    // to date when it is next needed (CurrentMemoCopy), not at every keystroke: the
    // rebuild reads the whole text, which a large memo cannot afford per key.
    const std::string& CurrentMemoCopy();
    TPzConv PzConv1;

    SynEdit* SynEdit1 = nullptr;
    QTimer* AutoBackUpTimer = nullptr;
    std::array<QLabel*, 5> StatusPanels{};
    QMenu* PopupMenu1 = nullptr;

    // ---- commands -------------------------------------------------------------------------
    QAction *ChangeMemo, *UnDo, *ReDo, *Find, *Replace, *Cut, *Copy, *Paste, *Delete,
        *SelectAll, *Date, *Time, *ToUpper, *ToLower, *ToZenkaku, *ToHankaku, *ToHiragana,
        *ToKatakana, *SendMail, *AddrList, *WebSearch, *WebSearchSet, *OpenFolder, *TurnBack,
        *Setting, *Help, *Version, *Print, *PrintPreview, *PrinterSetting, *PageSetting,
        *BackColor, *aFont;
    QAction *menu_Close, *menu_Reconvert, *menu_turnback;
    std::array<QAction*, 5> menu_FileHistory{};
    std::array<QAction*, 5> popup_FileHistory{};
    QMenu* menu_FileHistoryMenu = nullptr;
    QMenu* popup_FileHistoryMenu = nullptr;

    // ---- settings ---------------------------------------------------------------------------
    void ApplySettings();
    void TurnBackExecute();
    void SaveSettings();  // throws std::runtime_error with the platform's message

    // ---- memo ----------------------------------------------------------------------------------
    bool LoadMemo();
    bool SaveMemoTo(const std::string& path);
    void ChangeMemoExecute();
    void OpenHistoryEntry(int number);
    void RefreshHistoryMenus();
    void UpdateTitle();
    void SynEdit1Change();
    void SynEdit1DropFiles(const QStringList& paths);
    // A switch to p: existing file to open, or a new file to create.
    void SwitchMemo(const std::string& path, bool createNew);

    // ---- edit commands and status bar --------------------------------------------------------
    void UnDoExecute();
    void ReDoExecute();
    void CopyExecute();
    void DateExecute();
    void TimeExecute();
    void UpDateStatusBarUpdate();
    void FormResize();
    void SynEdit1Scroll();

    // ---- automatic backup ----------------------------------------------------------------------
    void AutoBackUpTimerTimer();
    void MakeBackup();

    // The local clock; tests put a fixed one in place.
    std::function<QDateTime()> Now = [] { return QDateTime::currentDateTime(); };

    void menu_CloseClick();
    void RequestEnd();

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void BuildWindow();
    void BuildActions();
    void BuildMenus();
    void AddEditCommands(QMenu* menu);
    void BuildStatusBar();
    void ConnectHandlers();
    void ConnectConversions();
    void UpdateConversions();
    void CreateSettingsFileIfMissing();
    void LoadSettingsFromFile();
    void ApplyLooks();
    void ApplyWindowFlags();
    void PlaceStartCursor();
    void SetGutterDigitsFromLines();
    void WriteMemoKeysAfterSwitch();
    void ShowOpenFailure(const std::string& path);
    void ShowWriteFailure(const std::string& path);
    bool WriteMemoCopy(const std::string& path);
    void OnIdle();
    QString SelectionPanel();
    QAction* NewAction(const char* caption, const QKeySequence& key = {});

    std::unique_ptr<FindReplaceCommands> findReplace_;
    std::string programDir_;
    std::unique_ptr<PasswordProtector> protector_;
    BackupTimerState backupTimer_;
    bool endRequested_ = false;
    int32_t startCursor_ = 0;
    std::string MemoCopy;
    bool memoCopyStale_ = false;
    MemoFit memoFit_ = MemoFit::Fits;  // why the last LoadMemo refused the memo
    BackupFailureNotice backupNotice_;
    struct PanelCache {
        uint64_t change = ~0ull;
        SelectionExtent extent;
        bool countMultiByte = false;
        QString text;
    } selectionPanel_;
};
