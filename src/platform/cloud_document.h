#pragma once
// The cloud save as one document: every variable with its value and the time it was set, the
// unlocked achievements and the best leaderboard scores. Read strictly: a document of another
// format, with a value of the wrong type, a non-finite float or an absurd size is refused whole.
#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace platform {

enum class CloudType { Int, Float, String };
using CloudValue = std::variant<int32_t, float, std::string>;
CloudType typeOf(const CloudValue& v);
const char* typeName(CloudType t);

struct StampedValue {
    CloudValue value;
    int64_t setAtMs = 0;  // UTC time of the write; 0 for a default never set
};

struct CloudDocument {
    std::map<std::string, StampedValue> variables;
    std::map<std::string, bool> achievements;  // by the game service's ID
    std::map<std::string, int64_t> scores;     // best score by leaderboard ID
};

// Bounds of a document we accept.
namespace cloud_limits {
inline constexpr size_t kMaxDocumentBytes = 1 << 20;
inline constexpr size_t kMaxVariables = 4096;
inline constexpr size_t kMaxKeyBytes = 64;
inline constexpr size_t kMaxStringBytes = 1024;
inline constexpr size_t kMaxAchievements = 256;
inline constexpr size_t kMaxLeaderboards = 64;
inline constexpr size_t kMaxIdBytes = 128;
inline constexpr int64_t kMaxStampMs = int64_t{1} << 53;
}  // namespace cloud_limits

struct ParsedDocument {
    bool ok = false;
    CloudDocument doc;
    std::string error;  // why it was refused
};

// declared: the type of every variable the game defines; a document holding one of them with
// another type is refused. Variables the game does not define are kept as they are.
ParsedDocument parseCloudDocument(const std::string& text,
                                  const std::map<std::string, CloudType>& declared);
std::string serializeCloudDocument(const CloudDocument& doc);

// Merges from into into: per variable the later write wins (a tie keeps into's value), an
// achievement once unlocked stays unlocked, a leaderboard keeps the best score. Returns whether
// into changed.
bool mergeNewest(CloudDocument& into, const CloudDocument& from);

// The latest stamp of any variable; 0 for none.
int64_t newestStamp(const CloudDocument& doc);
// Sets every stamp later than latestMs to 0 (a time nobody can have written at, so the value
// loses to any real write); returns how many.
int distrustStampsAfter(CloudDocument& doc, int64_t latestMs);

}  // namespace platform
