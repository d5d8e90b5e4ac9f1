#include "server/routes/Referrer.h"

namespace morvelith::server::referrer {
namespace {

constexpr size_t kKept = 2048;
constexpr Member kReferrer = Member::Text("InstallReferrer", SIZE_MAX).Required();

// The first `max` bytes of UTF-8 text, not cutting a character in two.
std::string CutUtf8(const std::string& text, size_t max) {
    if (text.size() <= max) return text;
    size_t end = max;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

}  // namespace

const Schema kInstallReferrer = Schema::Request("vesk.CGInstallReferrer", {&kReferrer});

nlohmann::ordered_json Keep(StoreSession& s, PlayerCall& c) {
    const std::string& sent = c.body.Text(kReferrer);
    // PostgreSQL text holds no NUL, and no app store's referrer has one.
    if (sent.find('\0') != std::string::npos) throw Refusal{"invalid InstallReferrer"};
    PlayerRecord p = Resolve(s, c, false);
    std::string kept = CutUtf8(sent, kKept);
    c.logNote = "referrer " + std::to_string(kept.size()) + " bytes";
    if (kept.size() < sent.size()) c.logNote += " (cut from " + std::to_string(sent.size()) + ")";
    s.SaveInstallReferrer(p.id, kept, c.now);
    return nullptr;
}

}  // namespace morvelith::server::referrer
