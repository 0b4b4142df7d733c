// The text fields of the find and replace dialogs: Shift_JIS text of at most
// kSearchTextLimit bytes.
#pragma once

#include <string>
#include <string_view>

class QLineEdit;
class QWidget;

// Longest find or replacement text, in Shift_JIS bytes.
inline constexpr int kSearchTextLimit = 255;

QLineEdit* NewSearchTextField(QWidget* parent);
std::string SearchTextOf(const QLineEdit* field);
void SetSearchText(QLineEdit* field, std::string_view sjis);
