// The memo's byte form: every line followed by CR LF.
//
// Lines end as platform/logic/LineSplit.h says (CR LF, lone CR, lone LF). Every write of
// the memo dumps the normal form, so it is rebuilt after each edit: it must stay linear
// and cheap on large texts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// N(s): split s into lines by the rule above and write each line followed by CR LF.
// The empty text stays empty; a text already in this form comes back unchanged.
std::string NormalForm(std::string_view text);

// The same into out, whose buffer is kept: rebuilding the memo's copy after an edit then
// costs no fresh allocation. text must not point into out.
void NormalFormInto(std::string_view text, std::string& out);

// The same, turning text itself into its normal form: a text whose line ends are all CR LF
// keeps its storage (at most the last line end is added), so a large memo is not held
// twice; any other text is copied.
std::string IntoNormalForm(std::string text);

// The lines of text by the same rule, without their line ends. The views point into
// text. An empty text has no lines.
std::vector<std::string_view> SplitLines(std::string_view text);
