#include "editing/windows/SearchTextField.h"

#include <QDialog>

#include <QLineEdit>

#include "editing/windows/ShiftJisLimitValidator.h"
#include "platform/logic/Cp932.h"
#include "platform/windows/DialogWindow.h"

QLineEdit* NewSearchTextField(QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setValidator(new ShiftJisLimitValidator(kSearchTextLimit, field));
    field->setMinimumWidth(field->fontMetrics().averageCharWidth() * 32);
    return field;
}

std::string SearchTextOf(const QLineEdit* field) {
    return cp932::encodeExternal(field->text().toStdString());
}

void SetSearchText(QLineEdit* field, std::string_view sjis) {
    field->setText(QString::fromStdString(cp932::decode(sjis)));
}

void SetUpSearchWindow(QDialog* dialog, const QString& title) {
    dialog->setWindowTitle(title);
    dialog->setModal(false);
    UseDialogWindowFlags(dialog);
}
