/*
 * Maps the editor's selected text through editing::Convert and writes the result back in its
 * place, or shows a warning box when the selection holds no text; the enabled rule follows
 * SelAvail alone.
 */
#include "editing/windows/ConvertCommands.h"

#include "platform/windows/Dialogs.h"
#include "platform/windows/SynEdit.h"

void ConvertSelection(SynEdit& editor, editing::CharConversion conversion) {
    const std::string selected = editor.SelText();
    if (selected.empty()) {
        Dialogs::Current().Message(editor.window(),
                                   QStringLiteral("変換文字列が選択されていません"),
                                   QStringLiteral("警告"), Dialogs::Buttons::Ok);
        return;
    }
    editor.SetSelTextExternal(editing::Convert(conversion, selected));
}

bool ConvertEnabled(const SynEdit& editor) { return editor.SelAvail(); }
