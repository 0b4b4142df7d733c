#include "editing/windows/FindReplace.h"

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QStatusBar>
#include <vector>

#include "editing/logic/FindReplace.h"
#include "platform/windows/Dialogs.h"
#include "platform/windows/SynEdit.h"

namespace {

// Searches read the text near the caret piece by piece, growing as they go, so a match
// close by costs little however long the memo is. A piece holds whole characters from
// a character start on, so the character boundaries inside it are those of the text.
constexpr long long kFirstPiece = 64 * 1024, kLargestPiece = 8 << 20;

std::optional<std::size_t> SearchDown(const SynEdit& e, long long from, std::string_view find) {
    const long long total = e.TextLength(), m = static_cast<long long>(find.size());
    if (m == 0 || from > total) return std::nullopt;
    for (long long piece = kFirstPiece;; piece = std::min(2 * piece, kLargestPiece)) {
        long long base = 0;
        const std::string text = e.TextBetween(from, std::min(total, from + piece + m), &base);
        if (auto hit = editing::SearchForward(text, static_cast<std::size_t>(from - base), find))
            return static_cast<std::size_t>(base) + *hit;
        const long long end = base + static_cast<long long>(text.size());
        if (end >= total) return std::nullopt;
        from = std::max(from, end - (m - 1));  // a match may begin in the last m - 1 bytes
    }
}

std::optional<std::size_t> SearchUp(const SynEdit& e, long long upTo, std::string_view find) {
    const long long m = static_cast<long long>(find.size());
    upTo = std::min(upTo, e.TextLength());
    if (m == 0) return std::nullopt;
    for (long long piece = kFirstPiece;; piece = std::min(2 * piece, kLargestPiece)) {
        const long long low = std::max(0LL, upTo - piece);  // matches starting here or later
        long long base = 0;
        const std::string text = e.TextBetween(low, upTo, &base);
        const auto hit = editing::SearchBackward(text, static_cast<std::size_t>(upTo - base), find);
        if (hit)
            return static_cast<std::size_t>(base) + *hit;
        if (low == 0) return std::nullopt;
        upTo = low + m - 1;  // what is left ends before the piece's start plus the find text
    }
}

// What the loop would replace, over one copy of the text; none when the first search
// finds nothing (the selection, if any, is then what the loop replaces).
std::vector<SynEdit::Range> PlannedRanges(const SynEdit& e, std::string_view find,
                                          std::string_view replacement) {
    const std::string text = e.Text();
    const auto selStart = static_cast<std::size_t>(e.SelStart());
    const auto selLength = static_cast<std::size_t>(e.SelLength());
    if (!editing::SearchForward(text, selStart + selLength, find)) return {};
    const editing::ReplaceAllPlan plan =
        editing::PlanReplaceAll(text, selStart, selLength, find, replacement);
    std::vector<SynEdit::Range> ranges;
    ranges.reserve(plan.replacements.size());
    for (const editing::Replacement& r : plan.replacements)
        ranges.push_back({static_cast<long long>(r.offset), static_cast<long long>(r.length)});
    return ranges;
}

// Replace all in a memo of several megabytes keeps the window from answering for a
// good part of a second or more: the cursor and the status bar say it is at work.
constexpr long long kBusyFrom = 4 << 20;

class BusyNotice {
public:
    BusyNotice(QObject* window, bool busy)
        : bar_(busy && qobject_cast<QMainWindow*>(window) ? static_cast<QMainWindow*>(window)->statusBar()
                                                          : nullptr),
          busy_(busy) {
        if (!busy_) return;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (bar_) {
            bar_->showMessage(QStringLiteral("置換しています…"));
            bar_->repaint();
        }
    }
    ~BusyNotice() {
        if (!busy_) return;
        if (bar_) bar_->clearMessage();
        QApplication::restoreOverrideCursor();
    }
    BusyNotice(const BusyNotice&) = delete;
    BusyNotice& operator=(const BusyNotice&) = delete;

private:
    QStatusBar* bar_;
    bool busy_;
};

void ShowOrRaise(QDialog* dialog) {
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

}  // namespace

FindReplaceCommands::FindReplaceCommands(SynEdit& editor, QWidget* owner)
    : QObject(owner), editor_(editor) {
    FindDialog1 = new TFindDialog(owner);
    ReplaceDialog1 = new TReplaceDialog(owner);
    connect(FindDialog1, &TFindDialog::FindNext, this, &FindReplaceCommands::FindDialog1Find);
    connect(ReplaceDialog1, &TReplaceDialog::FindNext, this,
            &FindReplaceCommands::ReplaceDialog1Find);
    connect(ReplaceDialog1, &TReplaceDialog::Replace, this,
            [this] { ReplaceDialog1Replace(false); });
    connect(ReplaceDialog1, &TReplaceDialog::ReplaceAll, this,
            [this] { ReplaceDialog1Replace(true); });
}

FindReplaceCommands::~FindReplaceCommands() {
    // Whichever goes first, the owner or this object, each dialog is deleted once: the
    // pointers turn null when the owner has already taken its children with it.
    delete FindDialog1.data();
    delete ReplaceDialog1.data();
}

void FindReplaceCommands::FindExecute() { ShowOrRaise(FindDialog1); }

void FindReplaceCommands::ReplaceExecute() { ShowOrRaise(ReplaceDialog1); }

void FindReplaceCommands::FindDialog1Find() {
    const std::optional<std::string> find = FindDialog1->FindBytes();
    std::optional<std::size_t> at;
    if (find && FindDialog1->Direction() == editing::SearchDirection::Up)
        at = SearchUp(editor_, editor_.SelStart(), *find);
    else if (find)
        at = SearchDown(editor_, editor_.SelStart() + editor_.SelLength(), *find);
    if (at)
        SelectMatch(FindDialog1, *at, find->size());
    else
        ShowNotFound(FindDialog1, FindDialog1->FindEdit->text());
}

void FindReplaceCommands::ReplaceDialog1Find() { ReplaceFindNext(false); }

void FindReplaceCommands::ReplaceDialog1Replace(bool all) {
    if (all)
        ReplaceAll();
    else
        ReplaceStep(false);
}

bool FindReplaceCommands::ReplaceFindNext(bool silent) {
    const std::optional<std::string> find = ReplaceDialog1->FindBytes();
    const auto at = find ? SearchDown(editor_, editor_.SelStart() + editor_.SelLength(), *find)
                         : std::nullopt;
    if (at)
        SelectMatch(ReplaceDialog1, *at, find->size());
    else if (!silent)
        ShowNotFound(ReplaceDialog1, ReplaceDialog1->FindEdit->text());
    return at.has_value();
}

void FindReplaceCommands::ReplaceStep(bool silent) {
    if (editor_.SelLength() > 0 || ReplaceFindNext(silent))
        editor_.SetSelTextExternal(ReplaceDialog1->ReplaceText());
}

// The dialog's loop (search from the selection's end, replace, search again after the
// replacement) made in one pass: the matches are planned over one copy of the text and
// handed to the editor together, which makes them one change of the text and one undo
// step. Searching afresh after every replacement would copy the rest of the text once per
// occurrence.
void FindReplaceCommands::ReplaceAll() {
    const std::optional<std::string> findBytes = ReplaceDialog1->FindBytes();
    const std::string find = findBytes.value_or(std::string());  // an empty text matches nowhere
    const std::string replacement = ReplaceDialog1->ReplaceText();
    const long long selLength = editor_.SelLength();
    const BusyNotice busy(parent(), editor_.TextLength() >= kBusyFrom);
    const std::vector<SynEdit::Range> ranges = PlannedRanges(editor_, find, replacement);
    if (ranges.empty()) {
        // The loop's single pass then replaces the selection, whatever it holds, and
        // stops; with nothing selected nothing happens and nothing is said.
        if (selLength > 0) editor_.SetSelTextExternal(replacement);
        return;
    }
    editor_.setFocus();
    editor_.ReplaceRanges(ranges, replacement);  // leaves the caret after the last one
    ReplaceDialog1->raise();
    ReplaceDialog1->activateWindow();
}

void FindReplaceCommands::SelectMatch(QDialog* dialog, std::size_t offset, std::size_t length) {
    editor_.setFocus();
    editor_.SetSelStart(static_cast<long long>(offset));
    editor_.SetSelLength(static_cast<long long>(length));
    dialog->raise();
    dialog->activateWindow();
}

void FindReplaceCommands::ShowNotFound(QDialog* dialog, const QString& find) {
    const std::string message = editing::NotFoundMessage(find.toStdString());
    Dialogs::Current().Message(dialog, QString::fromStdString(message),
                               QStringLiteral("Information"), Dialogs::Buttons::Ok);
}
