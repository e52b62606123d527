#pragma once
// Reads one JSON object of a data file setting by setting, noting every problem under the place it
// was found ("farm.json: ladders[0] tavukupgrade, row 3, cost: missing"), so that a file is
// checked whole and every problem is reported together.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace core {

// A data file of the game's (a stage's balance or texts, some 20 KB each): its name (the part
// after the last '/') and its text, read through the bounded read; `error` says why it could not
// be read ("cannot read the balance file: ..."), and is empty when it could.
struct DataFile {
    std::string name, text, error;
};
DataFile readDataFile(const std::string& path, const std::string& what);

class JsonReader {
public:
    JsonReader(const nlohmann::json& obj, std::string where, std::vector<std::string>& errors);

    void fail(const std::string& key, const std::string& what);
    const std::string& where() const { return where_; }
    std::vector<std::string>& errors() { return errors_; }
    bool has(const char* key) const { return obj_.is_object() && obj_.contains(key); }
    // The value of a setting (marked as read); null when it is missing.
    const nlohmann::json* get(const char* key, bool required);

    std::string text(const char* key, bool required = true);
    bool flag(const char* key, bool fallback);
    std::optional<int64_t> whole(const char* key, bool required = true);
    std::optional<double> number(const char* key, bool required = true);
    std::vector<std::string> texts(const char* key);

    // Every setting of the object must have been read: a misspelt one is a mistake, not a
    // comment.
    void noOthers();

private:
    const nlohmann::json& obj_;
    std::string where_;
    std::vector<std::string>& errors_;
    std::set<std::string> seen_;
};

}  // namespace core
