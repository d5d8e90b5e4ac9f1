/*
 * Finds named assets over an ordered list of root folders and returns them as text, JSON or parsed
 * templates. Each load goes through Locate, which refuses unsafe names before touching the disk.
 * Prefabs and scenes share LoadTree, which caches what it parsed, while text and JSON are read
 * again on each call. The roots and the cache live in one process-wide structure.
 */
#include "engine/Resources.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Template.h"

namespace engine {

namespace {
struct Cache {
    std::vector<std::string> extraRoots;
    std::vector<std::string> overrideRoots;
    std::map<std::string, TemplatePtr> templates;
};
// Created on first use, so it is ready even for calls made during static initialization, and never
// deleted, so it outlasts other statics at exit.
Cache& C() {
    static Cache* c = new Cache();
    return *c;
}

std::optional<std::string> ReadFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The extension is part of the cache key, so a prefab and a scene of the same name stay apart.
// Failures are not cached: a later call searches again and logs again.
TemplatePtr LoadTree(const std::string& path, const char* ext, const char* what) {
    auto& c = C();
    std::string key = path + ext;
    if (auto it = c.templates.find(key); it != c.templates.end()) return it->second;
    std::string file = Resources::Locate(path, {ext});
    if (file.empty()) {
        Log::Error(std::string("Resources: no ") + what + " \"" + path + "\"");
        return nullptr;
    }
    auto text = ReadFile(file);
    // With exceptions turned off, bad text yields a discarded value. A file that cannot be read is
    // parsed as empty text and ends in the same error.
    nlohmann::json j = nlohmann::json::parse(text ? *text : std::string(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Error(std::string("Resources: ") + what + " \"" + path + "\" is not a JSON object (" + file + ")");
        return nullptr;
    }
    auto t = std::make_shared<const Template>(path, std::move(j));
    c.templates[key] = t;
    return t;
}
}  // namespace

// Checks the name segment by segment. "a//b" and "a/" fail on an empty segment, "a/../b" on "..".
bool Resources::IsSafeName(const std::string& path) {
    if (path.empty() || path[0] == '/' || path.find('\\') != std::string::npos ||
        path.find('\0') != std::string::npos)
        return false;
    size_t pos = 0;
    while (true) {
        size_t slash = path.find('/', pos);
        std::string part = path.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string::npos) return true;
        pos = slash + 1;
    }
}

std::string Resources::Locate(const std::string& path, const std::vector<std::string>& extensions) {
    if (!IsSafeName(path)) return "";
    std::vector<std::string> roots = C().overrideRoots;
    roots.push_back(Application::resourcesPath);
    for (auto& r : C().extraRoots) roots.push_back(r);
    std::error_code ec;
    // Roots form the outer loop, so root order outranks extension order: a .json in an earlier
    // root wins over a .txt in a later one.
    for (const auto& root : roots)
        for (const auto& ext : extensions) {
            std::string file = root + "/" + path + ext;
            // The error_code overload does not throw; a path that cannot be examined counts as
            // absent.
            if (std::filesystem::is_regular_file(file, ec)) return file;
        }
    return "";
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
    std::string file = Locate(path, {".txt", ".json", ".csv", ".bytes", ".xml", ".lua"});
    if (file.empty()) return std::nullopt;
    return ReadFile(file);
}

std::optional<nlohmann::json> Resources::LoadJson(const std::string& path) {
    auto text = LoadText(path);
    if (!text) return std::nullopt;
    nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_discarded()) {
        Log::Error("Resources: \"" + path + "\" is not valid JSON");
        return std::nullopt;
    }
    return j;
}

TemplatePtr Resources::LoadTemplate(const std::string& path) { return LoadTree(path, ".prefab", "template"); }
TemplatePtr Resources::LoadScene(const std::string& path) { return LoadTree(path, ".scene", "scene"); }

void Resources::AddSearchRoot(const std::string& dir, bool beforeResources) {
    // Removing first keeps a folder in one list at most, and adding it again moves it to the end
    // of the chosen list. Trees already cached are still returned until ClearCache.
    RemoveSearchRoot(dir);
    (beforeResources ? C().overrideRoots : C().extraRoots).push_back(dir);
}

void Resources::RemoveSearchRoot(const std::string& dir) {
    std::erase(C().extraRoots, dir);
    std::erase(C().overrideRoots, dir);
}

void Resources::ClearCache() { C().templates.clear(); }

TemplatePtr LoadTemplateResource(const std::string& path) { return Resources::LoadTemplate(path); }

namespace {
// The constant exists so that its initializer registers the hook during static initialization.
const bool resetHook = Engine::AddResetHook(&Resources::ClearCache);
}  // namespace

}  // namespace engine
