/*
 * The modal window that lists a memo's backups and shows how each one differs from the memo now. A
 * BackupComparer worker does the reading and comparing. Its callback queues TakeNews onto the
 * window's thread through a QPointer, so news that arrives after the window is gone does nothing.
 * Every listing gets a new number in listing_, and outcomes carrying an older number are dropped.
 * outcomes_ runs parallel to entries_, one slot per row, and each row is refilled as its outcome
 * arrives. shown_ holds the chosen backup's comparison and is shared with the text view. Run
 * creates the comparer before anything else, and Finish gives it away.
 */
#include "app/windows/BackupHistoryDlg.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cerrno>
#include <thread>

#include "app/logic/MemoLimits.h"
#include "app/windows/BackupHistoryText.h"
#include "app/windows/BackupTextView.h"
#include "app/windows/Form1Text.h"
#include "platform/windows/DialogWindow.h"
#include "platform/windows/Dialogs.h"

namespace {

// Column indices, in the same order as the header labels set in BuildControls.
enum Column { kTime, kSize, kDifference, kFile };

// Two digits for every field, so hour 9 and minute 5 give "09:05". ":07" is added only when the
// entry records seconds.
QString TimeText(const BackupEntry& e) {
    const LocalTime& t = e.written;
    QString text = QString::asprintf("%04d/%02d/%02d %02d:%02d", t.year, t.month, t.day, t.hour, t.minute);
    if (e.hasSeconds) text += QString::asprintf(":%02d", t.second);
    return text;
}

// The Japanese locale groups digits, so 1234567 becomes "1,234,567 バイト".
QString SizeText(uint64_t bytes) {
    return BackupHistoryText::kSize.arg(QLocale(QLocale::Japanese).toString(static_cast<qulonglong>(bytes)));
}

}  // namespace

// Only the controls are built here; nothing is listed until Run supplies a request.
TBackupHistoryDlg::TBackupHistoryDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(BackupHistoryText::kTitle);
    UseDialogWindowFlags(this);
    setFont(DialogFont(12));
    setModal(true);
    setSizeGripEnabled(true);
    BuildControls();
    resize(860, 640);
}

TBackupHistoryDlg::~TBackupHistoryDlg() = default;

void TBackupHistoryDlg::BuildControls() {
    namespace T = BackupHistoryText;
    Label1 = new QLabel(this);
    Label1->setTextInteractionFlags(Qt::TextSelectableByMouse);
    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setRootIsDecorated(false);
    ListView1->setUniformRowHeights(true);
    ListView1->setAllColumnsShowFocus(true);
    ListView1->setHeaderLabels({T::kColumnTime, T::kColumnSize, T::kColumnDiff, T::kColumnFile});
    ListView1->header()->setStretchLastSection(true);
    ListView1->setColumnWidth(kTime, 150);
    ListView1->setColumnWidth(kSize, 120);
    ListView1->setColumnWidth(kDifference, 220);
    // Relist blocks this signal while it rebuilds the rows and then calls ListView1Change once
    // itself, so a relist never starts several reads.
    connect(ListView1, &QTreeWidget::currentItemChanged, this, [this] { ListView1Change(); });

    RadioButton1 = new QRadioButton(T::kShowDifferences, this);
    RadioButton2 = new QRadioButton(T::kShowWhole, this);
    RadioButton1->setChecked(true);
    auto* modes = new QButtonGroup(this);
    modes->addButton(RadioButton1);
    modes->addButton(RadioButton2);
    // The two buttons are exclusive, so every change of mode toggles RadioButton1; one connection
    // covers both buttons.
    connect(RadioButton1, &QRadioButton::toggled, this, [this] { ShowChosen(); });
    Label2 = new QLabel(T::kLegend, this);
    TextView1 = new BackupTextView(this);
    TextView1->setObjectName(QStringLiteral("TextView1"));
    Label3 = new QLabel(this);
    Label3->setVisible(false);
    Label3->setWordWrap(true);

    Button1 = new QPushButton(T::kRestore, this);
    Button2 = new QPushButton(T::kClose, this);
    Button1->setAutoDefault(false);
    // Enter closes the window rather than restoring, because only Button2 is the default.
    Button2->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &TBackupHistoryDlg::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

    auto* lower = new QWidget(this);
    auto* lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    auto* choice = new QHBoxLayout;
    choice->addWidget(RadioButton1);
    choice->addWidget(RadioButton2);
    choice->addStretch();
    choice->addWidget(Label2);
    lowerLayout->addLayout(choice);
    lowerLayout->addWidget(TextView1, 1);
    lowerLayout->addWidget(Label3);
    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(ListView1);
    splitter->addWidget(lower);
    splitter->setStretchFactor(0, 2);
    splitter->setStretchFactor(1, 3);
    splitter->setChildrenCollapsible(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(splitter, 1);
    layout->addLayout(buttons);

    // ListView1Change starts this timer, and TakeNews stops it once the chosen result arrives. If
    // 150 ms pass first, the old text is cleared and the reading note shows instead.
    slowRead_ = new QTimer(this);
    slowRead_->setSingleShot(true);
    slowRead_->setInterval(150);
    connect(slowRead_, &QTimer::timeout, this, [this] {
        TextView1->Show(nullptr, BackupTextView::Mode::Differences);
        TextView1->SetNote(BackupHistoryText::kReading);
        Label3->setVisible(false);
    });
}

// The path bytes are decoded in the local 8-bit encoding.
QString TBackupHistoryDlg::PathText(const std::string& path) const { return QString::fromLocal8Bit(path.c_str()); }

bool TBackupHistoryDlg::Run(Request request) {
    request_ = std::move(request);
    Label1->setText(BackupHistoryText::kMemo.arg(PathText(request_.memoPath)));
    TextView1->SetTextFont(request_.font);
    TextView1->SetTabWidth(request_.tabWidth);
    // The callback may run on the worker's thread. The queued call moves the work to this object's
    // thread, and the QPointer check skips it if the window has been destroyed by then.
    QPointer<TBackupHistoryDlg> self(this);
    comparer_ = std::make_unique<BackupComparer>([self] {
        QMetaObject::invokeMethod(self, [self] { if (self) self->TakeNews(); }, Qt::QueuedConnection);
    });
    // The pages of fresh storage for a large memo take longer to fault in than to fill:
    // the worker makes them ready, and the window then only copies into them.
    if (request_.storage.capacity() >= request_.documentBytes)
        CopyDocument(std::move(request_.storage));
    else
        comparer_->PrepareStorage(request_.documentBytes, std::move(request_.storage));
    // Relist runs only after comparer_ exists; without it Relist returns at once and nothing is
    // listed.
    Relist();
    ListView1->setFocus();
    const bool restored = exec() == QDialog::Accepted;
    // Finish runs whether or not a backup was restored.
    Finish();
    return restored;
}

// Nothing of the texts is kept once the window is closed. The worker may be in the
// middle of reading or numbering a large text that cannot be cut short: it is let go on
// a thread of its own, so closing never waits for it.
void TBackupHistoryDlg::Finish() {
    std::thread([comparer = std::move(comparer_)]() mutable { comparer.reset(); }).detach();
    // Clearing request_ also drops the callbacks and any storage it still holds.
    shown_.reset();
    TextView1->Show(nullptr, BackupTextView::Mode::Differences);
    ListView1->clear();
    entries_.clear();
    outcomes_.clear();
    request_ = {};
}

// Relisting keeps the current choice by file identity, not by row. For example, a chosen backup
// that was at row 2 and now appears at row 3 stays chosen at row 3. Rows whose entry has an error
// are never matched, and row 0 is the fallback.
void TBackupHistoryDlg::Relist() {
    if (!comparer_) return;
    std::optional<FileIdentity> chosen;
    const int row = ListView1->currentIndex().row();
    if (row >= 0 && row < static_cast<int>(entries_.size())) chosen = entries_[static_cast<std::size_t>(row)].identity;
    entries_ = ListBackups({request_.memoPath, request_.recoveryFolder, request_.heldMemo});
    outcomes_.assign(entries_.size(), std::nullopt);
    // Incrementing listing_ makes every outcome still on its way from the previous listing stale.
    // outcomes_ is reset, so each row shows the counting text until its own result arrives.
    comparer_->SetEntries(++listing_, entries_, request_.memoPath, AvailableMemory());
    {
        const QSignalBlocker quiet(ListView1);
        ListView1->clear();
        QList<QTreeWidgetItem*> items;
        items.reserve(static_cast<int>(entries_.size()));
        for (std::size_t i = 0; i < entries_.size(); ++i) items.append(new QTreeWidgetItem);
        ListView1->addTopLevelItems(items);
        int select = entries_.empty() ? -1 : 0;
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            FillRow(static_cast<int>(i));
            if (chosen && entries_[i].error == 0 && entries_[i].identity == *chosen) select = static_cast<int>(i);
        }
        if (select >= 0) ListView1->setCurrentItem(ListView1->topLevelItem(select));
    }
    // With no backups there is nothing to choose, so the note replaces the view and restore stays
    // off.
    if (entries_.empty()) {
        shown_.reset();
        TextView1->Show(nullptr, BackupTextView::Mode::Differences);
        TextView1->SetNote(BackupHistoryText::kNoBackups);
        Button1->setEnabled(false);
        return;
    }
    ListView1Change();
}

// Damage takes priority over any error number. Error numbers with no text of their own are shown
// as a number, for example "エラー番号 5".
QString TBackupHistoryDlg::Reason(const BackupComparer::Outcome& o) const {
    namespace T = BackupHistoryText;
    if (o.damaged) return T::kDamaged;
    switch (o.error) {
        case ENOENT: return T::kGone;
        case EACCES:
        case EPERM: return T::kDenied;
        case EISDIR:
        case EINVAL: return T::kNotAFile;
        default: return T::kErrorNumber.arg(o.error);
    }
}

QString TBackupHistoryDlg::DifferenceCell(int row) const {
    namespace T = BackupHistoryText;
    const BackupEntry& e = entries_[static_cast<std::size_t>(row)];
    const std::optional<BackupComparer::Outcome>& o = outcomes_[static_cast<std::size_t>(row)];
    if (!o && e.error != 0) return T::kUnreadableCell.arg(Reason(BackupComparer::Outcome{.error = e.error}));
    if (!o) return T::kCounting;
    switch (o->read) {
        case BackupRead::TooLarge: return T::kTooLargeCell;
        case BackupRead::Failed: return T::kUnreadableCell.arg(Reason(*o));
        case BackupRead::Text: break;
    }
    if (o->removed == 0 && o->added == 0) return T::kSame;
    QString cell = o->added == 0     ? T::kRemovedLines.arg(o->removed)
                   : o->removed == 0 ? T::kAddedLines.arg(o->added)
                                     : T::kBoth.arg(T::kRemovedLines.arg(o->removed), T::kAddedLines.arg(o->added));
    return o->smallest ? cell : cell + T::kRoughly;
}

// All four cells are rewritten from entries_ and outcomes_. Relist calls this for every row, and
// TakeNews calls it for each outcome as it arrives.
void TBackupHistoryDlg::FillRow(int row) {
    const BackupEntry& e = entries_[static_cast<std::size_t>(row)];
    const std::optional<BackupComparer::Outcome>& o = outcomes_[static_cast<std::size_t>(row)];
    QTreeWidgetItem* item = ListView1->topLevelItem(row);
    item->setText(kTime, TimeText(e));
    const bool sized = e.error == 0 && (o || e.kind != BackupKind::Declined);
    // A declined copy's file holds more than the text: its size shows once it is read.
    item->setText(kSize, sized ? SizeText(o && o->read == BackupRead::Text ? o->textSize : e.size) : QString());
    item->setTextAlignment(kSize, Qt::AlignRight | Qt::AlignVCenter);
    item->setText(kDifference, DifferenceCell(row));
    item->setText(kFile, e.kind == BackupKind::Declined ? BackupHistoryText::kDeclinedFile : PathText(e.name));
    item->setToolTip(kFile, PathText(e.path));
}

// A row that is out of range has no item, and gives an empty string.
QString TBackupHistoryDlg::CellText(int row, int column) const {
    QTreeWidgetItem* item = ListView1->topLevelItem(row);
    return item ? item->text(column) : QString();
}

// shown_ is cleared and restore disabled until TakeNews brings a result for this row. The row is
// -1 when nothing is current.
void TBackupHistoryDlg::ListView1Change() {
    const int row = ListView1->currentIndex().row();
    if (!comparer_ || row < 0) return;
    shown_.reset();
    Button1->setEnabled(false);
    slowRead_->start();  // the text shown so far stays until then, so a quick read never flickers
    comparer_->Choose(static_cast<std::size_t>(row));
}

// The editor's buffer is copied into storage on this thread. Ownership of the storage then passes
// to the worker, together with makeText.
void TBackupHistoryDlg::CopyDocument(std::string storage) {
    request_.copyDocument(storage);
    comparer_->SetCurrent(std::move(storage), request_.makeText);
}

// Drains the three things the worker hands back: prepared storage, outcomes for the rows, and the
// chosen backup's comparison. Outcomes from an older listing, or with an index past the rows, are
// skipped.
void TBackupHistoryDlg::TakeNews() {
    if (!comparer_) return;
    if (std::optional<std::string> storage = comparer_->TakeStorage()) CopyDocument(std::move(*storage));
    for (const BackupComparer::Outcome& o : comparer_->TakeOutcomes()) {
        if (o.listing != listing_ || o.index >= outcomes_.size()) continue;
        outcomes_[o.index] = o;
        FillRow(static_cast<int>(o.index));
    }
    std::optional<BackupComparer::Shown> shown = comparer_->TakeShown();
    // A result is taken only for the row chosen now. If the choice moved from row 1 to row 2
    // before row 1 finished, row 1's result is dropped, the timer keeps running and restore stays
    // off.
    if (!shown || shown->outcome.listing != listing_ ||
        static_cast<int>(shown->outcome.index) != ListView1->currentIndex().row())
        return;
    shown_ = std::make_shared<const BackupComparer::Shown>(std::move(*shown));
    slowRead_->stop();
    Button1->setEnabled(true);
    ShowChosen();
}

void TBackupHistoryDlg::ShowChosen() {
    namespace T = BackupHistoryText;
    // The note set here is painted only when the view has no rows. That happens in differences
    // mode when nothing differs, and in whole mode when the backup is empty.
    if (!shown_) return;
    const BackupComparer::Outcome& o = shown_->outcome;
    const BackupEntry& e = entries_[o.index];
    const BackupTextView::Mode mode =
        RadioButton1->isChecked() ? BackupTextView::Mode::Differences : BackupTextView::Mode::Whole;
    Label3->setVisible(false);
    if (o.read == BackupRead::TooLarge) {
        // The limit is shifted right by 20 bits, which divides it by 1,048,576 before it is shown.
        TextView1->SetNote(Form1Text::kTooLarge.arg(LargestMemoFor(AvailableMemory()) >> 20) + PathText(e.path));
    } else if (o.read == BackupRead::Failed) {
        TextView1->SetNote(T::kCannotRead.arg(Reason(o), PathText(e.path)));
    } else if (mode == BackupTextView::Mode::Differences) {
        TextView1->SetNote(T::kNoDifference);
        Label3->setText(T::kRoughNote);
        // The remark shows only when the differences are not the smallest set.
        Label3->setVisible(!o.smallest);
    } else {
        TextView1->SetNote(T::kEmptyBackup);
    }
    TextView1->Show(shown_, mode);
}

// Restoring is possible only once a comparison has arrived. A backup that is too large or could
// not be read gets a message instead.
void TBackupHistoryDlg::Button1Click() {
    if (!shown_) return;
    const BackupComparer::Outcome& o = shown_->outcome;
    const BackupEntry& e = entries_[o.index];
    if (o.read == BackupRead::TooLarge) {
        // As opening a memo of that size says it.
        Dialogs::Current().Message(
            this, Form1Text::kTooLarge.arg(LargestMemoFor(AvailableMemory()) >> 20) + PathText(e.path), QString(),
            Dialogs::Buttons::Ok);
        return;
    }
    if (o.read == BackupRead::Failed) {
        Dialogs::Current().Message(this, BackupHistoryText::kCannotRead.arg(Reason(o), PathText(e.path)),
                                   Form1Text::kCaptionError, Dialogs::Buttons::Ok);
        return;
    }
    // The editor receives the backup's bytes together with the memo bytes they were compared with.
    // The window closes as accepted only when it takes them, so Run returns true.
    if (request_.restore && request_.restore(shown_->backup->bytes, shown_->current->bytes)) accept();
}
