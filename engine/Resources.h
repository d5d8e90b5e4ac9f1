// Named resources under resources/ (and generated folders added at start-up),
// loaded by path without extension: "Configs/AppConfig", "Prefabs/Cat".
// Paths are names, not file-system paths: "..", absolute paths and empty
// segments are refused.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class Template;
using TemplatePtr = std::shared_ptr<const Template>;

class Resources {
public:
    // Text asset: the first of .txt, .json, .csv, .bytes, .xml, .lua that exists.
    static std::optional<std::string> LoadText(const std::string& path);
    // A JSON text asset; malformed text is an error line and nullopt.
    static std::optional<nlohmann::json> LoadJson(const std::string& path);
    // "<path>.prefab"; cached. Missing or malformed: an error line and null.
    static TemplatePtr LoadTemplate(const std::string& path);
    // "<path>.scene".
    static TemplatePtr LoadScene(const std::string& path);

    // File-system path of the first existing "<path><ext>" over the search
    // roots, or "" (also for a refused path).
    static std::string Locate(const std::string& path, const std::vector<std::string>& extensions);
    static bool IsSafeName(const std::string& path);

    // Extra folders searched after resources/ (generated art and sounds),
    // or before it, so that a test's own files stand in for the shipped ones.
    static void AddSearchRoot(const std::string& dir, bool beforeResources = false);
    static void RemoveSearchRoot(const std::string& dir);
    static void ClearCache();
};

}  // namespace engine
