#include "game/tracking/trackers/detail/EventBatchFiles.h"

#include <cstdio>
#include <unordered_map>

#include "engine/Log.h"
#include "engine/files/Files.h"

namespace VeskGames::Tracking::detail {

namespace {

// The non-empty lines; none when the file is missing or unreadable.
std::vector<std::string> Records(const std::string& path) {
    std::vector<std::string> lines;
    if (engine::Files::ReadLines(path, lines) != engine::FileRead::Ok) return {};
    std::erase_if(lines, [](const std::string& l) { return l.empty(); });
    return lines;
}

std::string FileText(const std::vector<std::string>& lines, size_t from, size_t to) {
    size_t size = 0;
    for (size_t i = from; i < to; ++i) size += lines[i].size() + 2;
    std::string text;
    text.reserve(size);
    for (size_t i = from; i < to; ++i) {
        text += lines[i];
        text += "\n\n";
    }
    return text;
}

std::string SendingPathOf(const std::string& batchPath) {
    const size_t dot = batchPath.rfind(".json");
    return dot != std::string::npos && dot + 5 == batchPath.size() ? batchPath.substr(0, dot) + "Sending.json"
                                                                   : batchPath + ".sending";
}

}  // namespace

EventBatchFiles::EventBatchFiles(std::string batchPath)
    : batchPath_(std::move(batchPath)), sendingPath_(SendingPathOf(batchPath_)) {}

void EventBatchFiles::Recover() {
    if (!engine::Files::Exists(sendingPath_)) return;
    engine::Log::Info("VeskDataTracker: an unconfirmed batch goes back to " + batchPath_);
    MergeBack();
}

bool EventBatchFiles::HasRecords() const {
    return engine::Files::Exists(sendingPath_) || !Records(batchPath_).empty();
}

size_t EventBatchFiles::Count() const { return Records(batchPath_).size(); }

std::vector<std::string> EventBatchFiles::Take(size_t maxRecords, size_t maxBytes) {
    if (engine::Files::Exists(sendingPath_)) MergeBack();
    if (engine::Files::Exists(sendingPath_)) return {};  // could not be merged: try later
    std::vector<std::string> lines = Records(batchPath_);
    if (lines.empty()) return {};
    size_t n = 0, bytes = 0;
    while (n < lines.size() && n < maxRecords && (n == 0 || bytes + lines[n].size() <= maxBytes))
        bytes += lines[n++].size();
    if (n == lines.size()) {
        if (std::rename(batchPath_.c_str(), sendingPath_.c_str()) != 0) {
            engine::Log::Warning("VeskDataTracker: cannot move " + batchPath_ + " aside for its upload");
            return {};
        }
    } else {
        // The sending file first: a kill before the rest is rewritten leaves
        // the records in both, which the merge takes once.
        if (!engine::Files::WriteAtomic(sendingPath_, FileText(lines, 0, n))) return {};
        if (!engine::Files::WriteAtomic(batchPath_, FileText(lines, n, lines.size()))) {
            engine::Files::Delete(sendingPath_);
            return {};
        }
    }
    lines.resize(n);
    return lines;
}

void EventBatchFiles::Confirm() { engine::Files::Delete(sendingPath_); }

void EventBatchFiles::MergeBack() {
    std::vector<std::string> sending = Records(sendingPath_);
    std::vector<std::string> newer = Records(batchPath_);
    // A record in both files (a kill between two steps) is taken once.
    std::unordered_map<std::string, int> pending;
    for (const std::string& l : sending) ++pending[l];
    std::vector<std::string> merged = std::move(sending);
    merged.reserve(merged.size() + newer.size());
    for (std::string& l : newer) {
        auto it = pending.find(l);
        if (it != pending.end() && it->second > 0) {
            --it->second;
            continue;
        }
        merged.push_back(std::move(l));
    }
    if (!engine::Files::WriteAtomic(batchPath_, FileText(merged, 0, merged.size()))) return;  // logged; kept apart
    engine::Files::Delete(sendingPath_);
}

std::string EventBatchFiles::SetAside() { return engine::Files::SetAside(sendingPath_, ".bad"); }

}  // namespace VeskGames::Tracking::detail
