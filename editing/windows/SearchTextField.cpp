/*
 * Helpers shared by both search dialogs. Each field is a QLineEdit whose validator, a child of the
 * field, holds it to kSearchTextLimit Shift_JIS bytes. Text passes between the field and the
 * memo's Shift_JIS through the cp932 conversions.
 */
#include "editing/windows/SearchTextField.h"

#include <QDialog>

#include <QLineEdit>

#include "editing/windows/ShiftJisLimitValidator.h"
#include "platform/logic/Cp932.h"
#include "platform/windows/DialogWindow.h"

QLineEdit* NewSearchTextField(QWidget* parent) {
    auto* field = new QLineEdit(parent);
    auto* limit = new ShiftJisLimitValidator(kSearchTextLimit, field);
    // Watch lets validate tell what an edit inserted from the text around it, so a paste over the
    // limit is cut rather than refused.
    limit->Watch(field);
    field->setValidator(limit);
    field->setMinimumWidth(field->fontMetrics().averageCharWidth() * 32);
    return field;
}

std::string SearchTextOf(const QLineEdit* field) {
    return cp932::encodeExternal(field->text().toStdString());
}

std::optional<std::string> FindBytesOf(const QLineEdit* field) {
    const std::string utf8 = field->text().toStdString();
    if (!cp932::encodesExternally(utf8)) return std::nullopt;
    return cp932::encodeExternal(utf8);
}

void SetSearchText(QLineEdit* field, std::string_view sjis) {
    field->setText(QString::fromStdString(cp932::decode(sjis)));
}

void SetUpSearchWindow(QDialog* dialog, const QString& title) {
    dialog->setWindowTitle(title);
    dialog->setModal(false);
    UseDialogWindowFlags(dialog);
}
