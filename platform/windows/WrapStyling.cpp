/*
 * Builds a style byte for each of the next length bytes with AppendRunStyles and applies them in a
 * single SCI_SETSTYLINGEX call.
 */
#include "platform/windows/WrapStyling.h"

#include <Qsci/qsciscintillabase.h>

#include <algorithm>
#include <string>

#include "platform/logic/WrapBreaks.h"

void SetTextStyling(QsciScintillaBase& editor, std::string_view text, std::size_t length,
                    int style, int alternateStyle) {
    // Zero length sends nothing.
    if (length == 0) return;
    std::string styles;
    AppendRunStyles(text, length, static_cast<char>(style), static_cast<char>(alternateStyle), styles);
    editor.SendScintilla(QsciScintillaBase::SCI_SETSTYLINGEX, static_cast<unsigned long>(length),
                         styles.data());
}
