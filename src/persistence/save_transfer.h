#pragma once
// Carrying a save by hand: the whole store as one line of text (a versioned header, a CRC-32 and
// the values as base64 JSON) and back. A text that is not ours, is damaged, comes from a newer
// version or holds a value no play can produce is refused and changes nothing.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "persistence/value_rules.h"
#include "platform/pref_store.h"

namespace persistence {

inline constexpr int kSaveTextVersion = 1;
// A whole save is a few KB of text; the cap keeps a text pasted or a file imported by mistake from
// holding up the frame that reads it.
inline constexpr size_t kMaxSaveTextBytes = 256 << 10;

std::string exportSave(const platform::PrefStore& store);

enum class ImportError { NotOurs, TooLong, Damaged, Newer, Impossible };
const char* importErrorText(ImportError e);

struct ImportedSave {
    std::map<std::string, platform::PrefValue> values;
    std::optional<ImportError> error;
    std::string detail;  // which value is impossible, and why
    bool ok() const { return !error; }
};

// Reads a save text of at most kMaxSaveTextBytes and judges its values by the rules that repair a
// save at start; surrounding white space is ignored.
ImportedSave readSave(const std::string& text, const ValueLimits& limits);
// Replaces every key of the store with the save's; the caller commits (one transaction).
void replaceStore(platform::PrefStore& store, const ImportedSave& save);

// The helpers, for their tests.
std::string base64Encode(const std::string& bytes);
std::optional<std::string> base64Decode(const std::string& text);
uint32_t crc32(const std::string& bytes);

}  // namespace persistence
