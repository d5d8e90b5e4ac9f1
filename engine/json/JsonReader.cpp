/*
 * Keeps the path of a running read as a stack of segments and spells it out when a problem is
 * logged. Member, Index and Key push a segment and the returned Scope pops the last one, so scopes
 * must end in reverse order of creation.
 */
#include "engine/json/JsonReader.h"

#include "engine/Log.h"
#include "engine/Text.h"

namespace engine::json {

JsonReader::Scope JsonReader::Member(std::string_view name) {
    path_.push_back({Segment::Kind::Member, name, 0});
    // Scope cannot be copied; it is built directly in the caller, so each push gets one pop.
    return Scope(*this);
}

JsonReader::Scope JsonReader::Index(std::size_t index) {
    path_.push_back({Segment::Kind::Index, {}, index});
    return Scope(*this);
}

JsonReader::Scope JsonReader::Key(std::string_view key) {
    path_.push_back({Segment::Kind::Key, key, 0});
    return Scope(*this);
}

bool JsonReader::WrongType(std::string_view expected, const nlohmann::json& got) {
    return Problem(Concat("expected ", expected, ", got ", got.type_name()));
}

bool JsonReader::Problem(std::string_view problem) {
    std::string line = Concat(Path(), ": ", problem);
    Log::Warning(line);
    // Moving line is fine only after Log::Warning has used it.
    if (problemCount_++ == 0) firstProblem_ = std::move(line);
    return false;
}

std::string JsonReader::Path() const {
    std::string out(root_);
    for (const Segment& s : path_) {
        switch (s.kind) {
            case Segment::Kind::Member:
                out += '.';
                out += s.text;
                break;
            case Segment::Kind::Index:
                out += Concat("[", s.index, "]");
                break;
            case Segment::Kind::Key:
                out += Concat("[\"", s.text, "\"]");
                break;
        }
    }
    return out;
}

}  // namespace engine::json
