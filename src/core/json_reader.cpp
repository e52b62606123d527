/*
 * Loads a data file whole and takes settings out of a parsed JSON object one typed call at a time.
 * Each typed getter goes through get(), which notes the key as seen and finds the value. A wrong
 * type or a missing required key adds a line to the caller's error list and gives an empty or
 * fallback result, so reading goes on. The reader holds references to the object and the list, so
 * both must outlive it.
 */
#include "core/json_reader.h"

#include "platform/bounded_read.h"

namespace core {

namespace {

constexpr size_t kMaxDataFileBytes = 4 << 20;

}  // namespace

DataFile readDataFile(const std::string& path, const std::string& what) {
    DataFile f;
    // Without a '/' the search gives npos, and npos + 1 wraps to 0, so the whole path becomes the
    // name.
    f.name = path.substr(path.find_last_of('/') + 1);
    platform::FileRead file = platform::readBounded(path, kMaxDataFileBytes);
    if (!file.ok())
        f.error = "cannot read the " + what + ": " + file.error;
    else
        f.text = std::move(file.text);
    return f;
}

using nlohmann::json;

JsonReader::JsonReader(const json& obj, std::string where, std::vector<std::string>& errors)
    : obj_(obj), where_(std::move(where)), errors_(errors) {
    if (!obj_.is_object()) fail("", "must be an object");
}

void JsonReader::fail(const std::string& key, const std::string& what) {
    errors_.push_back(where_ + (key.empty() ? "" : ", " + key) + ": " + what);
}

const json* JsonReader::get(const char* key, bool required) {
    // Marked before any check, so a setting of the wrong type is not reported a second time by
    // noOthers().
    seen_.insert(key);
    if (!obj_.is_object()) return nullptr;
    auto it = obj_.find(key);
    if (it == obj_.end()) {
        if (required) fail(key, "missing");
        return nullptr;
    }
    return &*it;
}

std::string JsonReader::text(const char* key, bool required) {
    const json* j = get(key, required);
    if (!j) return "";
    if (!j->is_string()) return fail(key, "must be a text"), "";
    return j->get<std::string>();
}

bool JsonReader::flag(const char* key, bool fallback) {
    const json* j = get(key, false);
    if (!j) return fallback;
    if (!j->is_boolean()) return fail(key, "must be true or false"), fallback;
    return j->get<bool>();
}

std::optional<int64_t> JsonReader::whole(const char* key, bool required) {
    const json* j = get(key, required);
    if (!j) return std::nullopt;
    // The library counts 3 as an integer but 3.0 as a float, so 3.0 is refused here while number()
    // takes both.
    if (!j->is_number_integer()) return fail(key, "must be a whole number"), std::nullopt;
    return j->get<int64_t>();
}

std::optional<double> JsonReader::number(const char* key, bool required) {
    const json* j = get(key, required);
    if (!j) return std::nullopt;
    if (!j->is_number()) return fail(key, "must be a number"), std::nullopt;
    return j->get<double>();
}

std::vector<std::string> JsonReader::texts(const char* key) {
    const json* j = get(key, false);
    std::vector<std::string> out;
    if (!j) return out;
    if (!j->is_array()) return fail(key, "must be a list of texts"), out;
    for (const json& e : *j) {
        // Stops at the first bad entry and keeps those before it: ["a", 1, "b"] gives "a" and one
        // error.
        if (!e.is_string()) return fail(key, "must be a list of texts"), out;
        out.push_back(e.get<std::string>());
    }
    return out;
}

void JsonReader::noOthers() {
    // The constructor has already reported a non-object, and only object iterators have a key().
    if (!obj_.is_object()) return;
    for (auto it = obj_.begin(); it != obj_.end(); ++it)
        if (!seen_.count(it.key())) fail(it.key(), "not a known setting here");
}

}  // namespace core
