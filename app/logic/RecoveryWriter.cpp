/*
 * Runs one writer job: when asked, it first moves a declined copy aside, then writes the new copy
 * that makeText builds from the snapshot.
 */
#include "app/logic/RecoveryWriter.h"

#include <utility>

#include "app/logic/RecoveryStore.h"

RecoveryWriter::Result RecoveryWriter::Write(Job job) {
    Result result;
    result.tag = job.tag;
    if (job.moveAsideFirst) {
        // Nothing there any more counts as moved: the name is free for the copy.
        result.movedAside =
            !recovery::CopyExists(job.folder, job.memoPath) ||
            recovery::MoveCopyAside(job.folder, job.memoPath, *job.moveAsideFirst, nullptr,
                                    &result.error);
    }
    if (!job.moveAsideFirst || result.movedAside) {
        result.ok = recovery::WriteCopy(job.folder, job.memoPath,
                                        job.makeText(std::move(job.snapshot)), &result.error,
                                        &result.snapshot);
    } else {
        // No copy is written; the snapshot goes back untouched so that its storage can still be
        // reused.
        result.snapshot = std::move(job.snapshot);
    }
    return result;
}
