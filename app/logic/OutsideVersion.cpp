/*
 * Builds the path that keeps another program's version of the memo beside it, with the stamp and
 * attempt number placed between the base name and the extension.
 */
#include "app/logic/OutsideVersion.h"

#include <cstdio>

#include "app/logic/PathParts.h"

std::string OutsideVersionPath(std::string_view memoPath, const recovery::Stamp& stamp, int attempt) {
    char time[32];
    std::snprintf(time, sizeof time, "%04d%02d%02d-%02d%02d%02d", stamp.year, stamp.month,
                  stamp.day, stamp.hour, stamp.minute, stamp.second);
    std::string name = BaseNameOf(memoPath) + ".outside-" + time;
    if (attempt > 1) name += "-" + std::to_string(attempt);
    return FolderOf(memoPath) + name + ExtensionOf(memoPath);
}
