/*
 * Turns cloud save text into typed, time-stamped values and back, and merges two such documents.
 * Parsing goes from cheap to detailed checks: total size, JSON syntax, format and version, then
 * the three sections. The section readers throw on the first bad entry, and the parser turns that
 * into an error with an empty document, so a caller gets the whole content or none of it. Merging
 * relies on the time stamps of variables, while achievements and scores carry no time and merge by
 * value.
 */
#include "platform/cloud_document.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace platform {

using nlohmann::json;
namespace lim = cloud_limits;

namespace {

constexpr const char* kFormat = "eggfarm-cloud";
constexpr int kVersion = 1;

struct Refused {
    std::string why;
};

CloudType parseType(const json& t, const std::string& key) {
    if (t == "int") return CloudType::Int;
    if (t == "float") return CloudType::Float;
    if (t == "string") return CloudType::String;
    throw Refused{"variable '" + key + "' has an unknown type"};
}

CloudValue parseValue(CloudType type, const json& v, const std::string& key) {
    auto wrong = [&key, type] {
        return Refused{"variable '" + key + "' does not hold a valid " + typeName(type)};
    };
    switch (type) {
        case CloudType::Int: {
            if (!v.is_number_integer()) throw wrong();
            // The parser stores non-negative integers as unsigned, so they are compared as such:
            // 18446744073709551615 read as int64_t would be -1 and pass for a valid int.
            if (v.is_number_unsigned()
                    ? v.get<uint64_t>() > INT32_MAX
                    : v.get<int64_t>() < INT32_MIN || v.get<int64_t>() > INT32_MAX)
                throw wrong();
            return static_cast<int32_t>(v.get<int64_t>());
        }
        case CloudType::Float: {
            if (!v.is_number()) throw wrong();
            double d = v.get<double>();
            // 1e39 is a finite double but does not fit a float, so the range is checked before the
            // cast. A whole number such as 3 is accepted as a float.
            if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) throw wrong();
            return static_cast<float>(d);
        }
        case CloudType::String:
            if (!v.is_string() || v.get_ref<const std::string&>().size() > lim::kMaxStringBytes)
                throw wrong();
            return v.get<std::string>();
    }
    throw wrong();
}

void checkKey(const std::string& key, size_t maxBytes, const char* what) {
    // The message gives the length and not the name, which may be far too long to show.
    if (key.empty() || key.size() > maxBytes)
        throw Refused{std::string(what) + " name of " + std::to_string(key.size()) + " bytes"};
}

const json& section(const json& doc, const char* name, size_t maxEntries) {
    // Static because a reference to it is returned. A section that is absent thus reads as empty,
    // and the contains test comes first because operator[] on a const json needs the key to exist.
    static const json kEmpty = json::object();
    if (!doc.contains(name)) return kEmpty;
    const json& s = doc[name];
    if (!s.is_object()) throw Refused{std::string("'") + name + "' is not an object"};
    if (s.size() > maxEntries)
        throw Refused{std::string("'") + name + "' has " + std::to_string(s.size()) + " entries"};
    return s;
}

void readVariables(const json& doc, const std::map<std::string, CloudType>& declared,
                   CloudDocument& out) {
    for (auto& [key, entry] : section(doc, "variables", lim::kMaxVariables).items()) {
        checkKey(key, lim::kMaxKeyBytes, "a variable");
        if (!entry.is_object() || !entry.contains("type") || !entry.contains("value") ||
            !entry.contains("set"))
            throw Refused{"variable '" + key + "' lacks its type, value or time"};
        CloudType type = parseType(entry["type"], key);
        // A variable the game does not declare is kept with the type the document gives it.
        if (auto d = declared.find(key); d != declared.end() && d->second != type)
            throw Refused{"variable '" + key + "' is a " + typeName(type) + ", the game keeps a " +
                          typeName(d->second)};
        const json& set = entry["set"];
        // An unsigned number beyond the int64_t range turns negative in the conversion, so the
        // test for below 0 refuses it too.
        if (!set.is_number_integer() || set.get<int64_t>() < 0 ||
            set.get<int64_t>() > lim::kMaxStampMs)
            throw Refused{"variable '" + key + "' has an invalid time"};
        out.variables[key] =
            StampedValue{parseValue(type, entry["value"], key), set.get<int64_t>()};
    }
}

void readAchievements(const json& doc, CloudDocument& out) {
    for (auto& [id, v] : section(doc, "achievements", lim::kMaxAchievements).items()) {
        checkKey(id, lim::kMaxIdBytes, "an achievement");
        if (!v.is_boolean()) throw Refused{"achievement '" + id + "' is not true or false"};
        out.achievements[id] = v.get<bool>();
    }
}

void readScores(const json& doc, CloudDocument& out) {
    for (auto& [id, v] : section(doc, "leaderboards", lim::kMaxLeaderboards).items()) {
        checkKey(id, lim::kMaxIdBytes, "a leaderboard");
        if (!v.is_number_integer() || v.get<int64_t>() < 0 || v.get<int64_t>() > lim::kMaxStampMs)
            throw Refused{"leaderboard '" + id + "' has an invalid score"};
        out.scores[id] = v.get<int64_t>();
    }
}

json valueJson(const CloudValue& v) {
    if (auto* i = std::get_if<int32_t>(&v)) return *i;
    // Widening to double is exact, so the number written converts back to the same float, though
    // 0.1f appears with more digits than 0.1.
    if (auto* f = std::get_if<float>(&v)) return static_cast<double>(*f);
    return std::get<std::string>(v);
}

}  // namespace

CloudType typeOf(const CloudValue& v) {
    // Relies on CloudValue listing its alternatives in the order of the CloudType enumerators;
    // change both together.
    return static_cast<CloudType>(v.index());
}

const char* typeName(CloudType t) {
    switch (t) {
        case CloudType::Int:
            return "int";
        case CloudType::Float:
            return "float";
        case CloudType::String:
            return "string";
    }
    return "?";
}

ParsedDocument parseCloudDocument(const std::string& text,
                                  const std::map<std::string, CloudType>& declared) {
    ParsedDocument r;
    // Checked before parsing, so that the cap also bounds the work and memory the parser spends.
    if (text.size() > lim::kMaxDocumentBytes) {
        r.error = "it is " + std::to_string(text.size()) + " bytes long";
        return r;
    }
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        r.error = "it is not a JSON object";
        return r;
    }
    // Compared as JSON values: a format of another type is just another format, never a throw.
    if (!doc.contains("format") || doc["format"] != kFormat || !doc.contains("version") ||
        doc["version"] != kVersion) {
        r.error = std::string("it is not a version ") + std::to_string(kVersion) + " " + kFormat +
                  " document";
        return r;
    }
    try {
        readVariables(doc, declared, r.doc);
        readAchievements(doc, r.doc);
        readScores(doc, r.doc);
    } catch (const Refused& e) {
        // Earlier entries are already in r.doc when a later one is refused; they are dropped here.
        r.doc = {};
        r.error = e.why;
        return r;
    } catch (const std::exception& e) {
        r.doc = {};
        r.error = e.what();
        return r;
    }
    r.ok = true;
    return r;
}

std::string serializeCloudDocument(const CloudDocument& doc) {
    json vars = json::object();
    for (const auto& [k, s] : doc.variables)
        vars[k] = {
            {"type", typeName(typeOf(s.value))}, {"value", valueJson(s.value)}, {"set", s.setAtMs}};
    json ach = json::object();
    for (const auto& [id, on] : doc.achievements) ach[id] = on;
    json scores = json::object();
    for (const auto& [id, best] : doc.scores) scores[id] = best;
    json out = {{"format", kFormat},
                {"version", kVersion},
                {"variables", vars},
                {"achievements", ach},
                {"leaderboards", scores}};
    // Strings have to be valid UTF-8, since dump throws on others.
    return out.dump(1, '\t') + "\n";
}

// Variables go by the later stamp, and on a tie the one in into stays: 100 against 100 changes
// nothing, 101 replaces it. An achievement can be gained but not lost, and a score can only rise.
// The result tells whether into was altered, so merging the same document again returns false.
bool mergeNewest(CloudDocument& into, const CloudDocument& from) {
    bool changed = false;
    for (const auto& [k, s] : from.variables) {
        auto it = into.variables.find(k);
        if (it == into.variables.end() || s.setAtMs > it->second.setAtMs) {
            into.variables[k] = s;
            changed = true;
        }
    }
    for (const auto& [id, on] : from.achievements) {
        auto it = into.achievements.find(id);
        bool had = it != into.achievements.end() && it->second;
        if (on && !had) {
            into.achievements[id] = true;
            changed = true;
        }
    }
    for (const auto& [id, best] : from.scores) {
        auto it = into.scores.find(id);
        if (it == into.scores.end() || best > it->second) {
            into.scores[id] = best;
            changed = true;
        }
    }
    return changed;
}

// Gives 0 for a document without variables.
int64_t newestStamp(const CloudDocument& doc) {
    int64_t newest = 0;
    for (const auto& [k, s] : doc.variables) newest = std::max(newest, s.setAtMs);
    return newest;
}

// Values stay, but a stamp of 0 loses to any positive one in mergeNewest. With latestMs 1000,
// stamps of 900 and 1000 are kept, 1001 becomes 0, and the result is 1.
int distrustStampsAfter(CloudDocument& doc, int64_t latestMs) {
    int n = 0;
    for (auto& [k, s] : doc.variables)
        if (s.setAtMs > latestMs) {
            s.setAtMs = 0;
            ++n;
        }
    return n;
}

}  // namespace platform
