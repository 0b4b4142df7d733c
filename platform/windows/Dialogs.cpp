/*
 * Serves the program's message boxes and file dialogs through Dialogs::Current(). A pointer set
 * with SetCurrent wins; otherwise one QtDialogs, made on first use, answers every call. Message
 * builds a QMessageBox with the dialog frame, widens it for its title and maps Qt's button codes
 * onto Answer. OpenFile sets up a QFileDialog from an OpenRequest and reports the chosen path and
 * filter index. FiltersFromPairs turns the '|'-separated description and pattern string into Qt
 * filter entries.
 */
#include "platform/windows/Dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>

#include "platform/windows/DialogWindow.h"

namespace {

// Not owned: SetCurrent only stores the caller's pointer, so that object must outlive its use or
// be cleared with nullptr.
Dialogs* g_override = nullptr;

QtDialogs& RealDialogs() {
    static QtDialogs real;
    return real;
}

}  // namespace

Dialogs& Dialogs::Current() { return g_override ? *g_override : RealDialogs(); }

void Dialogs::SetCurrent(Dialogs* dialogs) { g_override = dialogs; }

Dialogs::Answer QtDialogs::Message(QWidget* parent, const QString& text, const QString& caption,
                                   Buttons buttons) {
    QMessageBox box(parent);
    UseDialogWindowFlags(&box);
    box.setIcon(QMessageBox::NoIcon);
    box.setWindowTitle(caption.isEmpty() ? QApplication::applicationDisplayName() : caption);
    box.setText(text);
    switch (buttons) {
        case Buttons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
        case Buttons::OkCancel:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            break;
        case Buttons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    }
    // Qt leaves a box room for its title and 50 pixels; a short box's title would be cut.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(TitleFrameWidth(&box), 0), grid->rowCount(), 0, 1,
                      grid->columnCount());
    // Ok falls to the default branch. With OkCancel, a box closed without any button clicked
    // counts as Cancel; with Ok alone it still counts as Ok.
    switch (box.exec()) {
        case QMessageBox::Cancel: return Answer::Cancel;
        case QMessageBox::Yes: return Answer::Yes;
        case QMessageBox::No: return Answer::No;
        default: return buttons == Buttons::OkCancel && box.clickedButton() == nullptr
                            ? Answer::Cancel
                            : Answer::Ok;
    }
}

Dialogs::OpenResult QtDialogs::OpenFile(QWidget* parent, const OpenRequest& request) {
    QFileDialog dialog(parent, request.title);
    UseDialogWindowFlags(&dialog);
    dialog.setFileMode(QFileDialog::AnyFile);  // the file need not exist
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilters(request.filters);
    // An index outside the filter list leaves Qt's own choice of filter selected.
    if (request.filterIndex >= 0 && request.filterIndex < request.filters.size())
        dialog.selectNameFilter(request.filters.at(request.filterIndex));
    dialog.selectFile(request.proposedPath);
    // Qt's own file dialog sizes its detail columns for English texts; Japanese sizes, file
    // types and dates need more. Its widgets exist once it is shown.
    QTimer::singleShot(0, &dialog, [&dialog] {
        // The zero-delay single shot fires once exec has started the dialog's loop and its views
        // exist. Because the dialog is the context object, the call is dropped if the dialog goes
        // first. Column 0, the name, keeps its mode.
        for (QTreeView* view : dialog.findChildren<QTreeView*>())
            for (int column = 1; column < view->header()->count(); ++column)
                view->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    });
    OpenResult result;
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return result;
    result.accepted = true;
    result.path = dialog.selectedFiles().first();
    // indexOf gives -1 when the chosen filter text is not in the request's list, for example with
    // no filters at all, and that is clamped to 0.
    result.filterIndex = std::max(0, static_cast<int>(request.filters.indexOf(dialog.selectedNameFilter())));
    return result;
}

QStringList FiltersFromPairs(const QString& pairs) {
    QStringList parts = pairs.split('|');
    QStringList filters;
    // Entries are read in pairs, and a trailing description without a pattern is dropped. For
    // example, "Text|*.txt;*.log" gives "Text (*.txt *.log)", while "Text (*.txt)|*.txt" stays
    // "Text (*.txt)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        QString pattern = parts[i + 1];
        pattern.replace(';', ' ');
        // Qt reads the patterns from the last parentheses of the entry.
        filters << (description.endsWith('(' + pattern + ')') ? description
                                                              : description + " (" + pattern + ")");
    }
    return filters;
}
