#include "platform/windows/WrapStyling.h"

#include <Qsci/qsciscintillabase.h>

#include <algorithm>
#include <string>

#include "platform/logic/WrapBreaks.h"

void SetTextStyling(QsciScintillaBase& editor, std::string_view text, std::size_t length,
                    int style, int alternateStyle) {
    if (length == 0) return;
    std::string styles(length, static_cast<char>(style));
    std::size_t at = 0;
    char current = static_cast<char>(style);
    for (std::size_t run : WrapRuns(text.substr(0, std::min(text.size(), length)))) {
        std::fill_n(styles.begin() + static_cast<std::ptrdiff_t>(at), run, current);
        at += run;
        current = current == static_cast<char>(style) ? static_cast<char>(alternateStyle)
                                                       : static_cast<char>(style);
    }
    if (at > 0 && at < length)  // the line end keeps the last run's style
        std::fill(styles.begin() + static_cast<std::ptrdiff_t>(at), styles.end(), styles[at - 1]);
    editor.SendScintilla(QsciScintillaBase::SCI_SETSTYLINGEX, static_cast<unsigned long>(length),
                         styles.data());
}
