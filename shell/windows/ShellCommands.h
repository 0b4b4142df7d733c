// The commands that hand the selection or a file to the desktop: web search, opening the
// selection as a path, and the help file.
#pragma once

#include <string>

class QWidget;
class SynEdit;

namespace shell {

// The manual, in the program's own folder.
inline constexpr char kHelpFileName[] = "Quillora.html";

// Looks the selection up with the service in row selSearchList of the service table.
// Without a selection: a warning. A row number outside the table opens nothing and says
// nothing; what the browser makes of the address is not looked at.
void WebSearchExecute(QWidget* parent, const SynEdit& editor, int selSearchList);

// Opens the selected text, unchanged, as a folder, file or web address; a failure is
// shown with the shell's message for it.
void OpenFolderExecute(QWidget* parent, const SynEdit& editor);

// Opens the manual beside the program (programDir ends with "/"); a missing manual shows
// nothing.
void HelpExecute(const std::string& programDir);

}  // namespace shell
