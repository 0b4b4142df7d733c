/*
 * On the writer's thread, turns the snapshot into the memo's bytes and writes them whole to the
 * target.
 */
#include "app/logic/BackupWriter.h"

#include <utility>

#include "platform/logic/AtomicFile.h"

BackupWriter::Result BackupWriter::Write(Job job) {
    Result result;
    result.target = job.target;
    result.snapshot = job.makeText(std::move(job.snapshot));
    result.ok = WriteWholeFile(job.target, result.snapshot, &result.error);
    return result;
}
