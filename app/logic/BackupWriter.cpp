#include "app/logic/BackupWriter.h"

#include <utility>

#include "platform/logic/AtomicFile.h"

BackupWriter::Result BackupWriter::Write(Job job) {
    Result result;
    result.target = job.target;
    {
        // The bytes go as soon as they are written: a large memo's copy is not held twice.
        const std::string bytes = job.makeText(job.snapshot);
        result.ok = WriteWholeFile(job.target, bytes, &result.error);
    }
    result.snapshot = std::move(job.snapshot);
    return result;
}
