#pragma once
// The members of a request body or a reply, each named once as a Member
// constant of its route family. The request check and the handler's reads
// go through the same constants, and a reply is built from its schema, in
// the schema's order, refusing a member the schema does not name. So a
// member renamed in the schema is renamed everywhere the server uses it,
// and the agreement test (client requests through Compare, client replies
// parsed from what the server built) catches the other side.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace morvelith::server {

struct Schema;

struct Member {
    enum class Kind : uint8_t { Int, Bool, Text, Number, Money, JsonText, List, Record };

    std::string_view name;
    Kind kind = Kind::Int;
    int64_t lo = 0, hi = 0;          // Int: the accepted range
    size_t maxLength = 256;          // Text: the longest accepted, in bytes
    const Schema* record = nullptr;  // List and Record: the members of each record
    bool required = false;           // requests: absent is refused as invalid

    constexpr Member Required() const {
        Member m = *this;
        m.required = true;
        return m;
    }

    // A whole number; the default range is the client's 32-bit int.
    static constexpr Member Int(std::string_view n, int64_t lo = INT32_MIN, int64_t hi = INT32_MAX) {
        return {n, Kind::Int, lo, hi, 0, nullptr};
    }
    static constexpr Member Long(std::string_view n, int64_t lo = INT64_MIN, int64_t hi = INT64_MAX) {
        return {n, Kind::Int, lo, hi, 0, nullptr};
    }
    static constexpr Member Bool(std::string_view n) { return {n, Kind::Bool, 0, 0, 0, nullptr}; }
    static constexpr Member Text(std::string_view n, size_t maxLength = 256) {
        return {n, Kind::Text, 0, 0, maxLength, nullptr};
    }
    static constexpr Member Number(std::string_view n) { return {n, Kind::Number, 0, 0, 0, nullptr}; }
    // Replies only: an amount of money, a JSON number with at most two decimals.
    static constexpr Member Money(std::string_view n) { return {n, Kind::Money, 0, 0, 0, nullptr}; }
    // Replies only: a JSON text carried inside a string.
    static constexpr Member JsonText(std::string_view n) { return {n, Kind::JsonText, 0, 0, 0, nullptr}; }
    static constexpr Member List(std::string_view n, const Schema* record = nullptr) {
        return {n, Kind::List, 0, 0, 0, record};
    }
    static constexpr Member Record(std::string_view n, const Schema* record) {
        return {n, Kind::Record, 0, 0, 0, record};
    }
};

// Every request body begins with the player id the app kept.
inline constexpr Member kUserId = Member::Long("userID", 0, INT64_MAX);

struct Schema {
    // A request's schema starts with kUserId, as every request body does.
    static Schema Request(std::string_view name, std::initializer_list<const Member*> members);
    static Schema Reply(std::string_view name, std::initializer_list<const Member*> members);

    std::string_view name;  // the message or record it describes, for messages
    std::vector<const Member*> members;

    // Position of `m` in the schema; throws std::logic_error when it is not
    // one of its members (a handler using another route's member).
    size_t IndexOf(const Member& m) const;
    const Member* Find(std::string_view memberName) const;

    // The request check: members absent keep their defaults (unless
    // required) and members the schema does not name are ignored (an app of another version may send
    // more); a present member of the wrong type, out of range or too long
    // gives the refusal text "invalid <member>". Empty when the body passes.
    std::string Check(const nlohmann::json& body) const;

    // What the agreement test compares: members the body has and the schema
    // does not name, and members the schema names and the body lacks.
    struct Difference {
        std::vector<std::string> unknown, missing;
        bool Empty() const { return unknown.empty() && missing.empty(); }
    };
    Difference Compare(const nlohmann::json& body) const;
};

// A checked request body, read through the members of its schema.
class RequestBody {
public:
    RequestBody(const Schema& schema, const nlohmann::json& body) : schema_(schema), body_(body) {}
    int64_t Int(const Member& m) const;          // 0 when absent
    double Number(const Member& m) const;        // 0 when absent
    const std::string& Text(const Member& m) const;  // "" when absent
    bool Has(const Member& m) const;

private:
    const nlohmann::json* Value(const Member& m) const;

    const Schema& schema_;
    const nlohmann::json& body_;
};

// A reply (or one record of it) filled member by member and written in the
// schema's order; members never set are left out. Setting a member the
// schema does not name, or a value of another kind, throws std::logic_error.
class ReplyObject {
public:
    explicit ReplyObject(const Schema& schema);
    ReplyObject& Set(const Member& m, nlohmann::ordered_json value);
    // Money in minor units, written as its decimal amount.
    ReplyObject& SetMoney(const Member& m, int64_t minor);
    nlohmann::ordered_json Json();  // takes the values out

private:
    const Schema& schema_;
    std::vector<nlohmann::ordered_json> values_;
    std::vector<bool> set_;
};

}  // namespace morvelith::server
