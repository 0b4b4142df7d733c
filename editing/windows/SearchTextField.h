// The text fields of the find and replace dialogs: Shift_JIS text of at most
// kSearchTextLimit bytes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

class QDialog;
class QLineEdit;
class QString;
class QWidget;

// Longest find or replacement text, in Shift_JIS bytes.
inline constexpr int kSearchTextLimit = 255;

QLineEdit* NewSearchTextField(QWidget* parent);
// What both search dialogs are: a modeless tool window with a title and a close box.
void SetUpSearchWindow(QDialog* dialog, const QString& title);
std::string SearchTextOf(const QLineEdit* field);
// The field's text as a find text: nothing when a character of it has no Shift_JIS
// form, since no memo can hold it (SearchTextOf would turn it into a "?" that matches
// a real question mark).
std::optional<std::string> FindBytesOf(const QLineEdit* field);
void SetSearchText(QLineEdit* field, std::string_view sjis);
