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
#include <vector>

#include "app/logic/ApplySettingsRules.h"
#include "app/logic/Backup.h"
#include "app/logic/BackupWriter.h"
#include "app/logic/MemoLimits.h"
#include "settings/logic/Settings.h"
#include "app/logic/SnapshotStorage.h"
#include "codeconv/logic/PzConv.h"
#include "platform/logic/MemoFile.h"
#include "platform/windows/SelectionExtent.h"

class QAction;
class QMenu;
class SynEdit;
class FindReplaceCommands;
class MemoRecovery;
class PasswordProtector;
class TSettingDlg;
class TAboutBox;
class TForm3;
class TAddrCustomDlg;
class TSendMailDlg;
class TMailProgressDlg;
class MailSender;
class TBackupHistoryDlg;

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
    // The memo's bytes made from a copy of the editor's buffer (SynEdit::CopyDocumentInto),
    // on any thread, as every write makes them; in the copy's own storage.
    static std::string MemoBytesOf(std::string document);
    // Storage for the copies of the text handed to the writers on other threads. What a
    // writer hands back is kept while copies follow each other (typing goes on) and let
    // go after SnapshotKeepMs without one, so a large memo is not held twice for nothing.
    SnapshotStorage Snapshots;
    void KeepSnapshotStorage(std::string storage);
    int SnapshotKeepMs = 20000;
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
    // The program is being ended from under its window (the display went): no box can
    // be shown. Writes the memo when it was edited since it was opened; when that fails,
    // the recovery copy stays for the next start.
    void WriteMemoAtExit();
    void ChangeMemoExecute();
    void OpenHistoryEntry(int number);
    void RefreshHistoryMenus();
    void UpdateTitle();
    void SynEdit1Change();
    void SynEdit1DropFiles(const QStringList& paths);
    // Text too large for the memo was not taken in: the user is told.
    void SynEdit1TextRefused(long long bytes);
    // A switch to p: existing file to open, or a new file to create.
    void SwitchMemo(const std::string& path, bool createNew);

    // ---- the memo changed by another program (Form1OutsideChange.cpp) ------------------------
    // Looks whether another program changed the memo on disk: without unsaved edits the
    // memo is loaded again, with them the user chooses; run on a timer and before writes.
    void CheckOutsideChange();
    QTimer* OutsideChangeTimer = nullptr;

    // ---- short notices in the status bar ---------------------------------------------------------
    // ms 0 keeps the notice until the next one; an empty text hides the panel.
    void ShowNotice(const QString& text, int ms = 10000);
    // Text from outside lost characters on its way in: the notice names them.
    void SynEdit1CharsWithoutCode(const std::vector<char32_t>& chars);
    QLabel* NoticePanel = nullptr;

    // ---- edit commands and status bar --------------------------------------------------------
    void UnDoExecute();
    void ReDoExecute();
    void CopyExecute();
    void DateExecute();
    void TimeExecute();
    void UpDateStatusBarUpdate();
    // The status bar's clock has a timer of its own, due just after each full second of
    // the system clock, so it keeps running while a modal window (the address book, a
    // message box, a dialog) holds the loop, and whatever else the loop is doing.
    void ClockTimerTimer();
    QTimer* ClockTimer = nullptr;
    void FormResize();
    void SynEdit1Scroll();

    // ---- automatic backup ----------------------------------------------------------------------
    void AutoBackUpTimerTimer();
    // Copies the text and leaves the conversion and the write to the backup's thread.
    void MakeBackup();
    // Waits for the backup being written, if any, and finishes it as its end would.
    void WaitForBackup();

    // ---- looking back through the backups (Form1BackupHistory.cpp) -----------------------------
    QAction* RestoreBackup = nullptr;
    TBackupHistoryDlg* BackupHistoryDlg = nullptr;  // made once, at the end of construction
    uint64_t backupHistoryOpenedAt_ = 0;  // the editor's change counter when it was opened
    void RestoreBackupExecute();
    // The backup's bytes as the editor's whole text, one edit that undo takes back; false
    // when the editor refused them (too large for the memo). memo: the memo's bytes when
    // the window opened, which only the lines that differ from the backup are replaced in.
    bool RestoreBackupText(const std::string& bytes, const std::string& memo);

    // ---- address book and mail ----------------------------------------------------------------
    TForm3* Form3 = nullptr;
    TAddrCustomDlg* AddrCustomDlg = nullptr;
    TSendMailDlg* SendMailDlg = nullptr;
    TMailProgressDlg* MailProgressDlg = nullptr;
    std::unique_ptr<MailSender> MailSending;  // tests shorten its time-outs
    void AddrListExecute();
    void SendMailExecute();

    // The local clock; tests put a fixed one in place.
    std::function<QDateTime()> Now = [] { return QDateTime::currentDateTime(); };

    void menu_CloseClick();
    void RequestEnd();

    // ---- settings dialog -----------------------------------------------------------------------
    TSettingDlg* SettingDlg = nullptr;  // made once, at the end of construction
    void SettingExecute();
    void WebSearchSetExecute();
    // page: an index of the dialog's pages (TSettingDlg::Page).
    void ShowSettingDialog(int page);
    void CreateSettingDlg();
    // The copy of unwritten text in the user's state folder, and its offer when a memo
    // is opened (Form1Recovery.cpp).
    std::unique_ptr<MemoRecovery> Recovery;

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void BuildWindow();
    void CreateMailWindows();
    bool CancelMailForClose();  // true when a send was running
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
    enum class OutsideChange {
        None,     // the file is as we left it, or the user keeps their text: write on
        Settled,  // the editor now holds the file as it is: nothing to write
        Stop,     // the user took the other version, or it could not be kept: no write
    };
    OutsideChange SettleOutsideChange();
    bool KeepOutsideVersion(QString* keptAt);
    void TakeOutsideVersion();
    void ReloadMemoKeepingCaret();
    void OnIdle();
    void StartClock();
    QString ClockPanel();
    QString SelectionPanel();
    QAction* NewAction(const char* caption, const QKeySequence& key = {});

    std::unique_ptr<FindReplaceCommands> findReplace_;
    std::string programDir_;
    std::unique_ptr<PasswordProtector> protector_;
    BackupTimerState backupTimer_;
    bool endRequested_ = false;
    bool closeAfterMail_ = false;
    int32_t startCursor_ = 0;
    std::string MemoCopy;
    bool memoCopyStale_ = false;
    // The editor holds text the memo file lacks (edits since it was last read or written).
    bool unsavedEdits_ = false;
    bool settlingOutsideChange_ = false;
    QTimer* noticeClear_ = nullptr;
    MemoFit memoFit_ = MemoFit::Fits;  // why the last LoadMemo refused the memo
    BackupFailureNotice backupNotice_;
    void BackupWritten(BackupWriter::Result result);
    std::unique_ptr<BackupWriter> backupWriter_;
    QTimer snapshotRelease_;
    // While a backup is written the selection-count panel tells so; a status refresh in
    // the meantime only notes that the count is due when the panel is given back.
    bool backupUnderWay_ = false;
    QString panelBeforeBackup_;
    bool selectionPanelDue_ = false;
    struct PanelCache {
        uint64_t change = ~0ull;
        SelectionExtent extent;
        bool countMultiByte = false;
        long long bytes = 0;  // of the selection in Shift_JIS
        long long units = 0;  // its count before halving (editing::SelectionCounter::Units)
        QString text;
    } selectionPanel_;

    // ---- web search, opening paths, help and the about box (Form1Shell.cpp) ---------------
public:
    TAboutBox* AboutBox = nullptr;  // created once, at the end of construction
    void WebSearchExecute();
    void OpenFolderExecute();
    void HelpExecute();
    void VersionExecute();

private:
    void BuildShellCommands();

    // ---- printing, the print preview and the page setup (Form1Print.cpp, Form1Preview.cpp) ----
public:
    QAction *NextPage, *PreviewPage, *ZoomIn, *ZoomOut, *Range, *Whole, *PreviewClose,
        *PrintPreviewStatus;
    QWidget* Panel1 = nullptr;  // holds the editor
    QWidget* Panel2 = nullptr;  // the preview's toolbar
    QWidget* Panel3 = nullptr;  // holds the preview view
    class QStatusBar* StatusBar2 = nullptr;
    std::array<QLabel*, 2> StatusBar2Panels{};
    std::shared_ptr<class SynEditPrint> SynEditPrint1;  // shared with the preview view
    class SynEditPrintPreview* SynEditPrintPreview1 = nullptr;
    std::shared_ptr<class QPrinter> Printer;  // the printer and paper both dialogs choose
    class TPageSettingDlg* PageSettingDlg = nullptr;

    void PrintExecute();
    void PrintPreviewExecute();
    void PreviewCloseExecute();
    void PrinterSettingExecute();
    void PageSettingExecute();
    void RefreshPreview();
    void NextPageUpdate();
    void PreviewPageUpdate();
    void PrintPreviewStatusUpdate();
    // True exactly when the editor's panel is hidden and both preview panels are not.
    bool PreviewShown() const;
    void FormMouseWheel(Qt::KeyboardModifiers shift, int wheelDelta, const QPoint& mousePos);

protected:
    void wheelEvent(QWheelEvent* e) override;

private:
    void BuildPrintPanels();
    void BuildPrintComponents();
    void BuildPreviewToolbar();
    void ConnectPreviewCommands();
    void PreviewIdle();
    void TakeEditor();
};
