#pragma once
// Deployment settings: read from a JSON file over built-in defaults; a bad value names itself.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct Settings {
    std::string timeServerHost = "time.nist.gov";
    int timeServerPort = 13;
    double timeServerTimeoutSeconds = 10.0;

    std::string adGameIdAndroid = "4000001";
    std::string adGameIdIos = "4000002";
    bool adTestMode = true;
    int insAdsCooldown = 180;       // seconds between interstitial requests: past the tutorial
    double adLoadSeconds = 1.5;     // how long a simulated ad takes to load in the window
    double adFillRate = 1.0;        // share of simulated loads that succeed
    double adLengthSeconds = 30.0;  // length of a simulated test ad in the window

    // The game's achievement names to the game service's IDs; the rebirth leaderboard's ID.
    std::map<std::string, std::string> achievementIds = {
        {"yuzYumurta", "ach_farm_eggs_100"},    {"onBinYumurta", "ach_farm_eggs_10k"},
        {"mYumurta", "ach_farm_eggs_1m"},       {"bYumurta", "ach_farm_eggs_1b"},
        {"morYuzYumurta", "ach_moon_eggs_100"}, {"morOnBinYumurta", "ach_moon_eggs_10k"},
        {"morMYumurta", "ach_moon_eggs_1m"},    {"morBYumurta", "ach_moon_eggs_1b"},
    };
    std::string leaderboardId = "lb_rebirths";

    std::string chatInviteUrl = "https://chat.example.com/invite/eggfarm";
    std::string membershipUrl = "https://members.example.com/eggfarm";

    // Screen pixels the interface keeps free at each edge: top, right, bottom, left.
    std::vector<int> safeArea = {0, 0, 0, 0};

    std::string dataDir;   // empty: the user's data directory
    std::string cloudDir;  // empty: a folder under the data directory
    // A WebDAV server's folder for the cloud save instead of cloudDir; empty: the folder.
    std::string cloudUrl;
    std::string cloudUser;
    std::string cloudPasswordFile;  // the password's file (mode 600); the password is not kept here
    std::string cloudCaFile;        // certificates to trust for a self-signed server
    std::string balanceDir;         // empty: the balance files shipped with the game
};

struct SettingsResult {
    Settings settings;
    std::vector<std::string> errors;  // each names the setting at fault
};

// Reads the file over the defaults. A missing file given explicitly is an error; none given is
// fine.
SettingsResult loadSettings(const std::optional<std::string>& path);
SettingsResult parseSettings(const std::string& jsonText);

// $XDG_DATA_HOME/eggfarm, else ~/.local/share/eggfarm.
std::string defaultDataDir();

}  // namespace platform
