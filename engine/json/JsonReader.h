// Where a JSON read is and what went wrong there. The mapping functions in
// JsonMapping.h push a path segment for every member, element and map key
// they descend into, so a problem is logged once, as one warning that names
// the field: "GameConfig.adConfig.items[2].weight: expected number, got string".
// The path text is only built when something is logged.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine::json {

class JsonReader {
public:
    // `root` names the whole value (a record's type name or a resource path);
    // it must outlive the reader.
    explicit JsonReader(std::string_view root) : root_(root) {}

    // Keeps one path segment for as long as it lives.
    class [[nodiscard]] Scope {
    public:
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        friend class JsonReader;
        explicit Scope(JsonReader& reader) : reader_(reader) {}
        JsonReader& reader_;
    };

    // `name` and `key` must outlive the scope (they normally point into the
    // record's field list or into the JSON document being read).
    Scope Member(std::string_view name);
    Scope Index(std::size_t index);
    Scope Key(std::string_view key);

    // Logs "<path>: expected <expected>, got <type of got>"; returns false so
    // a read function can `return reader.WrongType(...)`.
    bool WrongType(std::string_view expected, const nlohmann::json& got);
    // Logs "<path>: <problem>"; returns false.
    bool Problem(std::string_view problem);

    std::string Path() const;

    // How many problems this reader logged, and the first one's text
    // ("<path>: <problem>"): a caller that must refuse a record with any bad
    // field (a server reply) reads these after the mapping.
    int ProblemCount() const { return problemCount_; }
    const std::string& FirstProblem() const { return firstProblem_; }

private:
    struct Segment {
        enum class Kind : std::uint8_t { Member, Index, Key };
        Kind kind;
        std::string_view text;
        std::size_t index;
    };

    std::string_view root_;
    std::vector<Segment> path_;
    int problemCount_ = 0;
    std::string firstProblem_;
};

inline JsonReader::Scope::~Scope() { reader_.path_.pop_back(); }

}  // namespace engine::json
