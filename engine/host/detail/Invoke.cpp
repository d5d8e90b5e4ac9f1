/*
 * Carries a call from the game to its host member and records it in the journal. Invoke prepares
 * the entry, finds the class, then the member, runs the body and completes the entry with either a
 * result or an error. A missing class, a missing member or a standard exception from the body
 * reaches the caller as an AndroidJavaException.
 */
#include "engine/host/detail/Invoke.h"

#include "engine/host/HostJournal.h"
#include "engine/host/HostRegistry.h"

namespace engine::host::detail {

namespace {

const char* KindName(HostClass::Kind kind) {
    switch (kind) {
        case HostClass::Kind::Static: return "callStatic";
        case HostClass::Kind::Instance: return "call";
        case HostClass::Kind::Constructor: return "new";
        case HostClass::Kind::StaticField: return "getStatic";
    }
    return "call";
}

// Gives the JNI form of a class name: "java.lang.String" becomes "Ljava/lang/String;".
std::string SlashName(const std::string& className) {
    std::string s = "L" + className + ";";
    for (char& c : s)
        if (c == '.') c = '/';
    return s;
}

nlohmann::ordered_json Entry(const char* kind, const std::string& className, const std::string& member,
                             const JavaArgs& args) {
    // The ordered type keeps keys in the order they are added, so result or error comes last in
    // the record.
    nlohmann::ordered_json e;
    e["kind"] = kind;
    e["class"] = className;
    // Class lookups and constructors pass an empty member and get no "method" key.
    if (!member.empty()) e["method"] = member;
    nlohmann::ordered_json a = nlohmann::ordered_json::array();
    for (auto& v : args) a.push_back(v.ToJson());
    e["args"] = std::move(a);
    return e;
}

void JournalError(nlohmann::ordered_json e, const AndroidJavaException& ex) {
    e["error"] = ex.what();
    HostJournal::Write(e);
}

std::string MissingText(const std::string& className, HostClass::Kind kind, const std::string& member,
                        const JavaArgs& args, JavaType result) {
    // A field has no parameters, so its signature is the type's descriptor alone.
    std::string sig = kind == HostClass::Kind::StaticField ? std::string(Descriptor(result))
                                                           : MethodDescriptor(TypesOf(args), result);
    std::string what = kind == HostClass::Kind::StaticField  ? "no static field"
                       : kind == HostClass::Kind::Static     ? "no static method"
                       : kind == HostClass::Kind::Constructor ? "no constructor"
                                                              : "no non-static method";
    return what + " with name='" + member + "' signature='" + sig + "' in class " + SlashName(className);
}

}  // namespace

// Journals only the failure; a class that is found leaves no record here.
std::shared_ptr<const HostClass> RequireClass(const std::string& className) {
    auto cls = HostRegistry::Find(className);
    if (!cls) {
        AndroidJavaException ex("java.lang.ClassNotFoundException", className);
        JournalError(Entry("findClass", className, "", {}), ex);
        throw ex;
    }
    return cls;
}

JavaValue Invoke(const std::string& className, HostClass::Kind kind, HostObject* self, const std::string& member,
                 const JavaArgs& args, JavaType result) {
    // Made before the lookups so that every failure below can be journaled with the arguments of
    // the call.
    auto entry = Entry(KindName(kind), className, kind == HostClass::Kind::Constructor ? "" : member, args);
    // This shared pointer must outlive the call, because `m` points into the class it holds.
    auto cls = HostRegistry::Find(className);
    if (!cls) {
        AndroidJavaException ex("java.lang.ClassNotFoundException", className);
        JournalError(std::move(entry), ex);
        throw ex;
    }
    const HostClass::Member* m = cls->Find(member, kind, TypesOf(args), result);
    if (!m) {
        AndroidJavaException ex(kind == HostClass::Kind::StaticField ? "java.lang.NoSuchFieldError"
                                                                      : "java.lang.NoSuchMethodError",
                                MissingText(className, kind, member, args, result));
        JournalError(std::move(entry), ex);
        throw ex;
    }
    try {
        JavaValue v = m->body(self, args);
        entry["result"] = v.ToJson();
        HostJournal::Write(entry);
        return v;
    } catch (const AndroidJavaException& ex) {
        // Rethrows the same exception, so the Java class name chosen by the host code stays
        // intact; the handler below would wrap it as a RuntimeException.
        JournalError(std::move(entry), ex);
        throw;
    } catch (const std::exception& e) {
        // A fault inside the host's own code reaches the game as a Java
        // exception, never as an unrelated C++ one.
        AndroidJavaException ex("java.lang.RuntimeException", e.what());
        JournalError(std::move(entry), ex);
        throw ex;
    }
}

void ThrowNullObject(const std::string& member) {
    AndroidJavaException ex("java.lang.NullPointerException",
                            "Attempt to invoke method '" + member + "' on a null object reference");
    // No object means no class name, so the journal shows "null" in its place.
    JournalError(Entry("call", "null", member, {}), ex);
    throw ex;
}

}  // namespace engine::host::detail
