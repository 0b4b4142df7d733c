// The window "バックアップから復元": every backup of the open memo, newest first, with
// how much each differs from the memo now; the chosen one's differences (or the whole
// backup) below; "復元" puts its text into the editor as one edit that undo takes back.
// The files are only read, never changed or removed.
//
// Reading and comparing happen on a worker (BackupComparer); the window only lists the
// names and paints what the worker hands back, so it answers at once whatever the sizes.
#pragma once

#include <QDialog>
#include <QFont>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/logic/BackupComparer.h"
#include "app/logic/BackupList.h"
#include "platform/logic/FileIdentity.h"

class QLabel;
class QPushButton;
class QRadioButton;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class BackupTextView;

class TBackupHistoryDlg : public QDialog {
    Q_OBJECT

public:
    struct Request {
        std::string memoPath;
        std::string recoveryFolder;
        std::optional<FileIdentity> heldMemo;
        // Copies the editor's buffer into the string given, of about documentBytes bytes,
        // and how the memo's bytes are made from that copy (on the worker: a large memo
        // costs the window one memcpy). storage: room kept from earlier copies, if any.
        std::function<void(std::string&)> copyDocument;
        std::size_t documentBytes = 0;
        std::string storage;
        std::function<std::string(std::string)> makeText;
        QFont font;
        int tabWidth = 4;
        // Puts a backup's bytes into the editor, given the memo's bytes it was compared
        // with; false when the editor did not take them.
        std::function<bool(const std::string& backup, const std::string& memo)> restore;
    };

    explicit TBackupHistoryDlg(QWidget* parent = nullptr);
    ~TBackupHistoryDlg() override;

    // Lists the memo's backups and shows the window (modal) until a backup is restored
    // or the window is closed. True when one was restored.
    bool Run(Request request);
    // The backups on disk changed while the window is open (a timed backup was written):
    // listed anew, the chosen one staying chosen (under its new name, if it moved).
    void Relist();

    const std::vector<BackupEntry>& Entries() const { return entries_; }
    // Whether the chosen row's backup has been read and compared (復元 can act on it).
    bool ChosenReady() const { return shown_ != nullptr; }
    // The text of a cell of the list, as shown.
    QString CellText(int row, int column) const;

    QLabel* Label1 = nullptr;        // the memo's path
    QTreeWidget* ListView1 = nullptr;
    QRadioButton* RadioButton1 = nullptr;  // differences
    QRadioButton* RadioButton2 = nullptr;  // the whole backup
    QLabel* Label2 = nullptr;        // what the signs mean
    BackupTextView* TextView1 = nullptr;
    QLabel* Label3 = nullptr;        // a remark on the differences shown
    QPushButton* Button1 = nullptr;  // 復元
    QPushButton* Button2 = nullptr;  // 閉じる

    void Button1Click();

private:
    void BuildControls();
    void ListView1Change();
    void TakeNews();
    void CopyDocument(std::string storage);
    void ShowChosen();
    void FillRow(int row);
    QString DifferenceCell(int row) const;
    QString Reason(const BackupComparer::Outcome& outcome) const;
    QString PathText(const std::string& path) const;
    void Finish();

    Request request_;
    std::unique_ptr<BackupComparer> comparer_;
    std::vector<BackupEntry> entries_;
    std::vector<std::optional<BackupComparer::Outcome>> outcomes_;
    uint64_t listing_ = 0;
    std::shared_ptr<const BackupComparer::Shown> shown_;
    QTimer* slowRead_ = nullptr;  // a note only when the chosen backup takes a while
};
