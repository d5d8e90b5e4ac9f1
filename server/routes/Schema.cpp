/*
 * Checks request bodies against a schema, gives handlers typed reads of them and builds replies in
 * schema order. A schema holds pointers to Member constants, and handler access is tied to the
 * address of the constant, while JSON lookups go by its name. A request passes Check first;
 * RequestBody then reads it without testing types or ranges again. ReplyObject collects values in
 * slots parallel to the schema's members, and Json writes out the filled ones.
 */
#include "server/routes/Schema.h"

#include <stdexcept>

#include "server/Money.h"

namespace morvelith::server {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;
using Kind = Member::Kind;

// Both ends of the range are accepted. A number written with a fraction, even 3.0, is not an
// integer here and fails.
bool InRange(const json& v, const Member& m) {
    if (!v.is_number_integer()) return false;
    // Must come before the signed read: 9223372036854775808 would turn into INT64_MIN there and
    // pass a member that has no lower limit.
    if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)) return false;
    int64_t x = v.get<int64_t>();
    return x >= m.lo && x <= m.hi;
}

// A JSON null fits no kind, so a member sent as null is refused even when it may be absent. For
// lists and records only the outer type is tested, not the members inside.
bool Fits(const json& v, const Member& m) {
    switch (m.kind) {
        case Kind::Int: return InRange(v, m);
        case Kind::Bool: return v.is_boolean();
        case Kind::Text: return v.is_string() && v.get_ref<const std::string&>().size() <= m.maxLength;
        case Kind::Number:
        case Kind::Money: return v.is_number();
        case Kind::JsonText: return v.is_string();
        case Kind::List: return v.is_array();
        case Kind::Record: return v.is_object();
    }
    return false;
}

// What a reply value may be for its member's kind.
bool FitsReply(const ordered_json& v, Kind kind) {
    switch (kind) {
        case Kind::Int: return v.is_number_integer();
        case Kind::Bool: return v.is_boolean();
        case Kind::Text:
        case Kind::JsonText: return v.is_string();
        case Kind::Number:
        case Kind::Money: return v.is_number();
        case Kind::List: return v.is_array();
        case Kind::Record: return v.is_object();
    }
    return false;
}

}  // namespace

// The schema keeps pointers, so the Member constants must outlive it. kUserId is an inline
// constant with one address in the whole program, which IndexOf depends on.
Schema Schema::Request(std::string_view name, std::initializer_list<const Member*> members) {
    Schema s{name, {&kUserId}};
    s.members.insert(s.members.end(), members.begin(), members.end());
    return s;
}

Schema Schema::Reply(std::string_view name, std::initializer_list<const Member*> members) {
    return Schema{name, std::vector<const Member*>(members)};
}

// Compares addresses, not names: a copy of a member, such as Required() returns, counts as a
// different one.
size_t Schema::IndexOf(const Member& m) const {
    for (size_t i = 0; i < members.size(); ++i)
        if (members[i] == &m) return i;
    throw std::logic_error(std::string(name) + " has no member " + std::string(m.name));
}

const Member* Schema::Find(std::string_view memberName) const {
    for (const Member* m : members)
        if (m->name == memberName) return m;
    return nullptr;
}

std::string Schema::Check(const json& body) const {
    for (const Member* m : members) {
        auto it = body.find(m->name);
        // Stops at the first failure in schema order, so a bad userID is reported before anything
        // else.
        if (it == body.end() ? m->required : !Fits(*it, *m)) return "invalid " + std::string(m->name);
    }
    return {};
}

Schema::Difference Schema::Compare(const json& body) const {
    Difference d;
    if (!body.is_object()) {
        // The marker keeps Empty() false for a body that has no members to compare.
        d.unknown.push_back("(not an object)");
        return d;
    }
    for (const auto& [key, value] : body.items())
        if (!Find(key)) d.unknown.push_back(key);
    for (const Member* m : members)
        if (!body.contains(m->name)) d.missing.emplace_back(m->name);
    return d;
}

const json* RequestBody::Value(const Member& m) const {
    // Called only for its throw: reading a member of another schema fails even if the body happens
    // to carry that name.
    schema_.IndexOf(m);
    auto it = body_.find(m.name);
    return it == body_.end() ? nullptr : &*it;
}

int64_t RequestBody::Int(const Member& m) const {
    const json* v = Value(m);
    // An absent member and a sent 0 look the same; Has tells them apart.
    return v ? v->get<int64_t>() : 0;
}

double RequestBody::Number(const Member& m) const {
    const json* v = Value(m);
    return v ? v->get<double>() : 0;
}

const std::string& RequestBody::Text(const Member& m) const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string kEmpty;
    const json* v = Value(m);
    return v ? v->get_ref<const std::string&>() : kEmpty;
}

bool RequestBody::Has(const Member& m) const { return Value(m) != nullptr; }

ReplyObject::ReplyObject(const Schema& schema)
    : schema_(schema), values_(schema.members.size()), set_(schema.members.size(), false) {}

ReplyObject& ReplyObject::Set(const Member& m, ordered_json value) {
    size_t i = schema_.IndexOf(m);
    // Tested before anything is stored, so a failed Set leaves the reply as it was. Ranges and
    // lengths are not checked for replies.
    if (!FitsReply(value, m.kind))
        throw std::logic_error(std::string(schema_.name) + "." + std::string(m.name) + ": a value of another kind");
    values_[i] = std::move(value);
    set_[i] = true;
    return *this;
}

ReplyObject& ReplyObject::SetMoney(const Member& m, int64_t minor) { return Set(m, Money::ToJson(minor)); }

// Call it once: the values are moved out but set_ stays true, so a second call would write nulls.
ordered_json ReplyObject::Json() {
    ordered_json out = ordered_json::object();
    for (size_t i = 0; i < values_.size(); ++i)
        if (set_[i]) out[std::string(schema_.members[i]->name)] = std::move(values_[i]);
    return out;
}

}  // namespace morvelith::server
