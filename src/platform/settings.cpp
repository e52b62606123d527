/*
 * Turns JSON text into settings by laying the given values over the defaults already in the
 * struct. Each reader method leaves its target alone when the key is absent and adds an error when
 * the value is unfit, so one pass reports the problems of many settings together. Checks that span
 * several settings run after the values they compare have been read. A result with errors still
 * carries settings, so callers must look at the errors first.
 */
#include "platform/settings.h"

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/bounded_read.h"
#include "platform/cloud_webdav_store.h"
#include "platform/links.h"

namespace platform {

using nlohmann::json;

namespace {

// A settings file is a few hundred bytes; anything near this is not one.
constexpr size_t kMaxSettingsBytes = 1 << 20;

// Reads one typed setting at a time into the caller's variable. It keeps references to the
// document and the error list, so both must outlive it.
class Reader {
public:
    Reader(const json& doc, std::vector<std::string>& errors) : doc_(doc), errors_(errors) {}

    void text(const char* key, std::string& out, bool allowEmpty = true) {
        // The absence test must come first: indexing a const JSON object with a missing key is
        // undefined behaviour.
        if (!doc_.contains(key)) return;
        const json& v = doc_[key];
        if (!v.is_string() || (!allowEmpty && v.get<std::string>().empty()))
            return fail(key, "must be a non-empty string");
        out = v.get<std::string>();
    }
    void integer(const char* key, int& out, int min, int max) {
        if (!doc_.contains(key)) return;
        const json& v = doc_[key];
        // The range is tested as long long, before narrowing: 4294967297 would otherwise turn into
        // 1 as a 32-bit int and pass.
        if (!v.is_number_integer() || v.get<long long>() < min || v.get<long long>() > max)
            return fail(key, "must be a whole number from " + std::to_string(min) + " to " +
                                 std::to_string(max));
        out = v.get<int>();
    }
    void number(const char* key, double& out, double min, double max) {
        if (!doc_.contains(key)) return;
        const json& v = doc_[key];
        // Whole numbers are accepted here too, so 10 serves as well as 10.0.
        if (!v.is_number() || v.get<double>() < min || v.get<double>() > max) {
            std::ostringstream s;
            s << "must be a number from " << min << " to " << max;
            return fail(key, s.str());
        }
        out = v.get<double>();
    }
    void boolean(const char* key, bool& out) {
        if (!doc_.contains(key)) return;
        if (!doc_[key].is_boolean()) return fail(key, "must be true or false");
        out = doc_[key].get<bool>();
    }
    // Checks the variable after text has run, whether it was given or is the default. A string of
    // the wrong form is therefore stored as well as reported, while a value that is not a string
    // leaves the default and gives only text's error.
    void gameId(const char* key, std::string& out) {
        text(key, out);
        bool ok = out.size() == 7 && out.find_first_not_of("0123456789") == std::string::npos;
        if (!ok) fail(key, "must be a 7-digit decimal ad game ID");
    }
    void httpsLink(const char* key, std::string& out) {
        text(key, out);
        // Covers the default link as well, and refuses an empty string, since that has no scheme.
        if (!isOpenableLink(out)) fail(key, "must be an https:// link with a host");
    }
    void idMap(const char* key, std::map<std::string, std::string>& out) {
        if (!doc_.contains(key)) return;
        const json& v = doc_[key];
        if (!v.is_object()) return fail(key, "must be an object of name to ID");
        for (auto& [name, id] : v.items()) {
            // The map arrives filled with the defaults, so its keys double as the list of valid
            // names. A file may give just some of them; the others keep their default IDs.
            if (!out.count(name)) {
                fail(std::string(key) + "." + name, "is not an achievement of the game");
                continue;
            }
            if (!id.is_string() || id.get<std::string>().empty()) {
                fail(std::string(key) + "." + name, "must be a non-empty string");
                // A bad entry is skipped on its own; the remaining names are still read.
                continue;
            }
            out[name] = id.get<std::string>();
        }
    }
    void insets(const char* key, std::vector<int>& out) {
        if (!doc_.contains(key)) return;
        const json& v = doc_[key];
        bool ok = v.is_array() && v.size() == 4;
        // The loop stops at the first bad element, and does not start unless the value is an array
        // of four, so the indexing stays in range.
        for (size_t i = 0; ok && i < 4; ++i)
            ok = v[i].is_number_integer() && v[i].get<long long>() >= 0 &&
                 v[i].get<long long>() <= 400;
        if (!ok)
            return fail(key, "must be four whole numbers from 0 to 400: top, right, bottom, left");
        out = v.get<std::vector<int>>();
    }
    void fail(const std::string& key, const std::string& why) {
        errors_.push_back("setting '" + key + "' " + why);
    }

private:
    const json& doc_;
    std::vector<std::string>& errors_;
};

// Must name each key that parseSettings reads: one left out here would be reported as unknown even
// though its value is used.
const char* const kKnown[] = {
    "time_server_host",   "time_server_port", "time_server_timeout_seconds",
    "ad_game_id_android", "ad_game_id_ios",   "ad_test_mode",
    "ins_ads_cooldown",   "ad_load_seconds",  "ad_fill_rate",
    "ad_length_seconds",  "achievement_ids",  "leaderboard_id",
    "chat_invite_url",    "membership_url",   "data_dir",
    "cloud_dir",          "balance_dir",      "safe_area",
    "cloud_url",          "cloud_user",       "cloud_password_file",
    "cloud_ca_file",
};

}  // namespace

SettingsResult parseSettings(const std::string& text) {
    SettingsResult r;
    // The arguments turn exceptions off and allow comments in the file; broken JSON comes back as
    // a discarded value.
    json doc = json::parse(text, nullptr, false, true);
    if (doc.is_discarded() || !doc.is_object()) {
        r.errors.push_back("the settings file is not a JSON object");
        return r;
    }
    // A misspelt key is reported here; otherwise its setting would quietly keep the default.
    for (auto& [k, v] : doc.items()) {
        bool known = false;
        for (const char* name : kKnown) known = known || k == name;
        if (!known) r.errors.push_back("setting '" + k + "' is unknown");
    }
    Settings& s = r.settings;
    Reader in(doc, r.errors);
    in.text("time_server_host", s.timeServerHost, false);
    in.integer("time_server_port", s.timeServerPort, 1, 65535);
    in.number("time_server_timeout_seconds", s.timeServerTimeoutSeconds, 0.1, 120);
    in.gameId("ad_game_id_android", s.adGameIdAndroid);
    in.gameId("ad_game_id_ios", s.adGameIdIos);
    in.boolean("ad_test_mode", s.adTestMode);
    in.integer("ins_ads_cooldown", s.insAdsCooldown, 1, 86400);
    in.number("ad_load_seconds", s.adLoadSeconds, 0, 60);
    in.number("ad_fill_rate", s.adFillRate, 0, 1);
    in.number("ad_length_seconds", s.adLengthSeconds, 1, 120);
    in.idMap("achievement_ids", s.achievementIds);
    in.text("leaderboard_id", s.leaderboardId, false);
    // Two achievements on one ID would unlock together and the panel would list one twice.
    std::map<std::string, std::string> owner;
    // Runs on the merged map, so a given ID can also clash with a default. Setting only yuzYumurta
    // to "ach_farm_eggs_10k" clashes with onBinYumurta; the map is walked in name order, so the
    // error names yuzYumurta as the repeat.
    for (const auto& [name, id] : s.achievementIds)
        if (auto [it, fresh] = owner.emplace(id, name); !fresh)
            in.fail("achievement_ids." + name, "has the same ID as " + it->second);
    in.httpsLink("chat_invite_url", s.chatInviteUrl);
    in.httpsLink("membership_url", s.membershipUrl);
    in.text("data_dir", s.dataDir);
    in.text("cloud_dir", s.cloudDir);
    in.text("balance_dir", s.balanceDir);
    in.insets("safe_area", s.safeArea);
    in.text("cloud_url", s.cloudUrl, false);
    // An empty URL means no server is configured and is not checked. If the key was given but
    // empty, the line above has already reported it.
    if (std::string why = s.cloudUrl.empty() ? "" : cloudUrlProblem(s.cloudUrl); !why.empty())
        in.fail("cloud_url", why);
    in.text("cloud_user", s.cloudUser, false);
    in.text("cloud_password_file", s.cloudPasswordFile, false);
    in.text("cloud_ca_file", s.cloudCaFile, false);
    // Looks at the document rather than the values, so a companion key is reported even when its
    // own value was refused.
    for (const char* key : {"cloud_user", "cloud_password_file", "cloud_ca_file"})
        if (doc.contains(key) && s.cloudUrl.empty()) in.fail(key, "needs cloud_url");
    // True when exactly one of the two is empty. The error names the missing one: a user without a
    // password file is reported under cloud_password_file.
    if (!s.cloudUrl.empty() && s.cloudUser.empty() != s.cloudPasswordFile.empty())
        in.fail(s.cloudUser.empty() ? "cloud_user" : "cloud_password_file",
                "must be given with " +
                    std::string(s.cloudUser.empty() ? "cloud_password_file" : "cloud_user"));
    return r;
}

SettingsResult loadSettings(const std::optional<std::string>& path) {
    // No path means the plain defaults with an empty error list.
    if (!path) return {};
    FileRead file = readBounded(*path, kMaxSettingsBytes);
    // A failed read returns the defaults together with the error, so the settings alone do not
    // show that it failed.
    if (!file.ok()) {
        SettingsResult r;
        r.errors.push_back("cannot read the settings file: " + file.error);
        return r;
    }
    return parseSettings(file.text);
}

std::string defaultDataDir() {
    // A variable that is set but empty counts as unset; otherwise the path would begin at the
    // root, as "/eggfarm".
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/eggfarm";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/eggfarm";
    // With neither variable usable, the path is relative to the current directory.
    return ".eggfarm";
}

}  // namespace platform
