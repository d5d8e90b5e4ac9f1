// The report tracker's unsent events, kept so that none is lost: new records
// are appended to the batch file ("eventBatch.json", the local record-file
// format: one encoded record per line, each followed by an empty line); an
// upload takes the oldest records into the sending file beside it
// ("eventBatchSending.json") and the sending file goes only once the server
// has taken them (Confirm). A failed upload, or one a kill cut short, puts
// its records back ahead of the newer ones (MergeBack; at the next start,
// Recover). A batch the server refuses for good is set aside as ".bad".
//
// Every step replaces whole files (engine::Files), so a kill at any moment
// leaves each file old or new. A kill between two steps can leave a record
// in both files; the merge takes it once.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace VeskGames::Tracking::detail {

class EventBatchFiles {
public:
    EventBatchFiles() = default;
    explicit EventBatchFiles(std::string batchPath);

    const std::string& batchPath() const { return batchPath_; }
    const std::string& sendingPath() const { return sendingPath_; }

    // At start: records a kill left in the sending file go back.
    void Recover();
    // Whether records wait (in the batch or, after a kill, the sending file).
    bool HasRecords() const;
    // Records in the batch file.
    size_t Count() const;
    // Moves the oldest records, at most `maxRecords` and (beyond the first)
    // `maxBytes` of encoded text, into the sending file and returns their
    // lines; none when nothing waits or the files cannot be written.
    std::vector<std::string> Take(size_t maxRecords, size_t maxBytes);
    // The server has the sending file's records.
    void Confirm();
    // They go back ahead of the records written since.
    void MergeBack();
    // They are refused for good: kept aside, never sent again. The name
    // they were kept under, "" when that failed.
    std::string SetAside();

private:
    std::string batchPath_;
    std::string sendingPath_;
};

}  // namespace VeskGames::Tracking::detail
