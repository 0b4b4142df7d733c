/*
 * Keeps the recent-memo list newest first and builds each entry's numbered menu caption.
 */
#include "app/logic/FileHistory.h"

#include <algorithm>

void AddToFileHistory(FileHistoryList& history, const std::string& path) {
    if (!path.empty() && std::find(history.begin(), history.end(), path) != history.end())
        return;
    // Every entry moves down one, overwriting the oldest, so index 0 is free.
    std::move_backward(history.begin(), history.end() - 1, history.end());
    history.front() = path;
}

std::string FileHistoryCaption(int number, std::string_view path) {
    std::string caption = std::to_string(number);
    caption += ' ';
    caption.append(path);
    return caption;
}
