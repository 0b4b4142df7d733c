/*
 * Shows the address book's entries as rows of a three-column list and lets the user add, edit and
 * delete them, while the caller loads the rows with SetEntries and reads them back with Entries.
 * Each cell holds the entry's Shift_JIS bytes under kBytesRole beside the decoded text it shows,
 * so a row that is never edited comes back byte for byte as it went in. Add and Edit share the one
 * entry dialog handed to the constructor: they fill it with SetEntry, run it, and take its Entry
 * only when it is accepted.
 */
#include "mail/windows/Unit3.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "mail/windows/MailText.h"
#include "mail/windows/MailWindowLook.h"
#include "mail/windows/Unit4.h"
#include "platform/windows/Dialogs.h"

namespace {

// Each cell keeps the entry's own bytes beside the text it shows.
constexpr int kBytesRole = Qt::UserRole;

}  // namespace

// BuildList runs first because ListView1 is null until then, and both the double-click connection
// and the layout below use it.
TForm3::TForm3(TAddrCustomDlg* entryDialog, QWidget* parent)
    : QDialog(parent), entryDialog_(entryDialog) {
    mailwin::SetUpDialog(this, MailText::kAddrBookTitle);
    setFont(DialogFont());
    BuildList();

    Add = new QAction(QStringLiteral("追加"), this);
    Edit = new QAction(QStringLiteral("編集"), this);
    Del = new QAction(QStringLiteral("削除"), this);
    connect(Add, &QAction::triggered, this, &TForm3::AddExecute);
    connect(Edit, &QAction::triggered, this, &TForm3::EditExecute);
    connect(Del, &QAction::triggered, this, &TForm3::DelExecute);
    // The buttons take their captions from the actions, so the actions have to exist first.
    AddBtn = ActionButton(Add, "AddBtn");
    EditBtn = ActionButton(Edit, "EditBtn");
    DelBtn = ActionButton(Del, "DelBtn");
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(MailText::kCancel, this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // A double click edits the row, as the Edit button would.
    connect(ListView1, &QTreeWidget::itemDoubleClicked, this, &TForm3::EditExecute);

    auto* side = new QVBoxLayout;
    side->addWidget(AddBtn);
    side->addWidget(EditBtn);
    side->addWidget(DelBtn);
    side->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(ListView1, 1);
    top->addLayout(side);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(OKBtn);
    bottom->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(bottom);
    resize(480, 348);
}

// Sorting and clickable or movable headers are all turned off so that a row's index stays its
// place in the entry order, which Row, SetRow, SelectedRow and Entries rely on.
void TForm3::BuildList() {
    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setColumnCount(3);
    ListView1->setHeaderLabels(
        {QStringLiteral("名前"), QStringLiteral("メールアドレス"), QStringLiteral("備考")});
    ListView1->setColumnWidth(0, 90);
    ListView1->setColumnWidth(1, 140);
    ListView1->setColumnWidth(2, 140);
    ListView1->setRootIsDecorated(false);
    ListView1->setItemsExpandable(false);
    ListView1->setSortingEnabled(false);
    ListView1->header()->setSectionsClickable(false);
    ListView1->header()->setSectionsMovable(false);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setUniformRowHeights(true);
}

// Not auto-default, so a focused Add, Edit or Delete button does not take Enter away from OK,
// which is the dialog's default.
QPushButton* TForm3::ActionButton(QAction* action, const char* name) {
    auto* button = new QPushButton(action->text(), this);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, action, &QAction::trigger);
    return button;
}

// Each entry gets an empty item at the end, which SetRow then fills by its index. No row is left
// selected or current, so Edit and Delete ask for a choice first.
void TForm3::SetEntries(const std::vector<mail::AddrEntry>& entries) {
    ListView1->clear();
    for (const mail::AddrEntry& entry : entries) {
        new QTreeWidgetItem(ListView1);
        SetRow(ListView1->topLevelItemCount() - 1, entry);
    }
    ListView1->clearSelection();
    ListView1->setCurrentItem(nullptr);
}

std::vector<mail::AddrEntry> TForm3::Entries() const {
    std::vector<mail::AddrEntry> entries;
    for (int row = 0; row < ListView1->topLevelItemCount(); ++row) entries.push_back(Row(row));
    return entries;
}

// The fields go to columns 0, 1 and 2 in the order Name, MailAddr, Remark, which is the order Row
// reads them back in.
void TForm3::SetRow(int row, const mail::AddrEntry& entry) {
    QTreeWidgetItem* item = ListView1->topLevelItem(row);
    const std::string* fields[3] = {&entry.Name, &entry.MailAddr, &entry.Remark};
    for (int column = 0; column < 3; ++column) {
        item->setText(column, mailwin::FromSjis(*fields[column]));
        item->setData(column, kBytesRole, QByteArray::fromStdString(*fields[column]));
    }
}

mail::AddrEntry TForm3::Row(int row) const {
    const QTreeWidgetItem* item = ListView1->topLevelItem(row);
    auto bytes = [item](int column) { return item->data(column, kBytesRole).toByteArray().toStdString(); };
    return {bytes(0), bytes(1), bytes(2)};
}

// Returns -1 when nothing is selected; with single selection, the first selected item is the only
// one.
int TForm3::SelectedRow() const {
    const QList<QTreeWidgetItem*> selected = ListView1->selectedItems();
    return selected.isEmpty() ? -1 : ListView1->indexOfTopLevelItem(selected.first());
}

// An empty entry clears the dialog's edits; a row is added at the end only on OK, so Cancel leaves
// the list as it was.
void TForm3::AddExecute() {
    entryDialog_->SetEntry({});
    entryDialog_->setWindowTitle(MailText::kAddTitle);
    if (entryDialog_->exec() != QDialog::Accepted) return;
    new QTreeWidgetItem(ListView1);
    SetRow(ListView1->topLevelItemCount() - 1, entryDialog_->Entry());
}

// Reached from the button, the action and a double click alike; the accepted entry replaces the
// row in place, so its position in the list does not change.
void TForm3::EditExecute() {
    const int row = SelectedRow();
    if (row < 0) {
        Dialogs::Current().Message(this, MailText::kSelectAddress, MailText::kCaptionWarning,
                                   Dialogs::Buttons::Ok);
        return;
    }
    entryDialog_->SetEntry(Row(row));
    entryDialog_->setWindowTitle(MailText::kEditTitle);
    if (entryDialog_->exec() != QDialog::Accepted) return;
    SetRow(row, entryDialog_->Entry());
}

void TForm3::DelExecute() {
    const int row = SelectedRow();
    if (row < 0) {
        Dialogs::Current().Message(this, MailText::kSelectAddress, MailText::kCaptionWarning,
                                   Dialogs::Buttons::Ok);
        return;
    }
    const QString question = "\"" + mailwin::FromSjis(Row(row).Name) + "\"" + MailText::kDeleteQuestion;
    if (Dialogs::Current().Message(this, question, MailText::kCaptionConfirm, Dialogs::Buttons::YesNo) !=
        Dialogs::Answer::Yes)
        return;
    // takeTopLevelItem detaches the item, and the list no longer owns it, so it has to be deleted
    // here.
    delete ListView1->takeTopLevelItem(row);
}
