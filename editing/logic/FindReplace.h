// Find and replace over the editor text (Shift_JIS bytes, CR LF between lines).
//
// A match is an exact byte comparison (no case or width folding) that begins at a
// character start, reading the whole text from its beginning (ShiftJis.h). Searches
// never wrap around. An empty find text matches nowhere.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace editing {

// First match at or after from.
std::optional<std::size_t> SearchForward(std::string_view text, std::size_t from,
                                         std::string_view find);

// Last match lying wholly before upTo (it ends at or before upTo).
std::optional<std::size_t> SearchBackward(std::string_view text, std::size_t upTo,
                                          std::string_view find);

enum class SearchDirection { Down, Up };

// The find dialog's step from the current selection: Down searches from its end, Up
// from its start towards the beginning of the text.
std::optional<std::size_t> SearchText(std::string_view text, std::size_t selStart,
                                      std::size_t selLength, std::string_view find,
                                      SearchDirection direction);

// The not-found message for a find text (both in UTF-8 for the screen).
std::string NotFoundMessage(std::string_view find);

// Replace all, worked out in one pass over the text. The replace dialog's loop searches
// from the end of the selection, replaces the match, searches again from after the
// replacement, and so on; when the very first search finds nothing but a selection
// exists, that selection is replaced instead (whatever it holds).
struct Replacement {
    std::size_t offset;  // in the text before replace all began
    std::size_t length;  // bytes replaced there
    std::size_t at;      // where this replacement starts once all earlier ones are made
};

struct ReplaceAllPlan {
    // In text order; applying them front to back (each at `at`) gives the result of the
    // dialog's loop. The editor makes them all as one change and one undo step.
    std::vector<Replacement> replacements;
    // Caret after the last replacement, in the new text; meaningless when nothing is
    // replaced (the editor's selection then stays as it was).
    std::size_t caret = 0;
};

ReplaceAllPlan PlanReplaceAll(std::string_view text, std::size_t selStart,
                              std::size_t selLength, std::string_view find,
                              std::string_view replacement);

// The text after every replacement of the plan, built in one pass.
std::string ApplyReplaceAll(std::string_view text, const ReplaceAllPlan& plan,
                            std::string_view replacement);

}  // namespace editing
