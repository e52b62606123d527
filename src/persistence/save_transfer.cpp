/*
 * Turns the whole store into one line of text and back. The line is magic, version, checksum and
 * payload, joined by colons; the payload is base64 of a JSON document with one section per value
 * type, and the checksum covers the JSON before encoding. readSave takes the same layout apart and
 * returns either values or an error, without touching a store. replaceStore is the separate step
 * that writes.
 */
#include "persistence/save_transfer.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>

#include "compat/bit.h"
#include "core/saved_fields.h"

namespace persistence {

using nlohmann::json;

namespace {

constexpr std::string_view kMagic = "EGGFARM-SAVE";
// A character's index is its 6-bit value, for the encoder and the decoder alike, so the order must
// not change.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n"), b = s.find_last_not_of(" \t\r\n");
    // Text of nothing but white space has no first character to keep and gives an empty string.
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// A known key must keep its type; keys the game does not list travel as they are.
bool typeFits(const std::string& key, const platform::PrefValue& v) {
    for (const core::SavedField& f : core::savedFields()) {
        if (f.key.name != key) continue;
        switch (f.key.type) {
            case core::KeyType::Int:
                return std::holds_alternative<int32_t>(v);
            case core::KeyType::Float:
                return std::holds_alternative<float>(v);
            case core::KeyType::String:
                return std::holds_alternative<std::string>(v);
        }
    }
    return true;
}

// {"i": {key: int}, "f": {key: float bits}, "s": {key: text}}: floats travel as their exact bits.
std::optional<std::map<std::string, platform::PrefValue>> valuesOf(const json& doc) {
    if (!doc.is_object()) return std::nullopt;
    std::map<std::string, platform::PrefValue> out;
    // A section may be absent, but an unknown one refuses the whole text.
    for (const auto& [section, entries] : doc.items()) {
        if (!entries.is_object() || (section != "i" && section != "f" && section != "s"))
            return std::nullopt;
        for (const auto& [key, v] : entries.items()) {
            if (section == "i" && v.is_number_integer() && v.get<int64_t>() >= INT32_MIN &&
                v.get<int64_t>() <= INT32_MAX)
                out[key] = static_cast<int32_t>(v.get<int64_t>());
            else if (section == "f" && v.is_number_unsigned() && v.get<uint64_t>() <= UINT32_MAX)
                out[key] = compat::bit_cast<float>(static_cast<uint32_t>(v.get<uint64_t>()));
            else if (section == "s" && v.is_string())
                out[key] = v.get<std::string>();
            else
                return std::nullopt;
            // A listed key in the wrong section is refused here. An unlisted key may stand in
            // several sections, and the last one read wins.
            if (!typeFits(key, out[key])) return std::nullopt;
        }
    }
    return out;
}

}  // namespace

uint32_t crc32(const std::string& bytes) {
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            // Each of the eight steps shifts out the low bit and mixes in the polynomial when that
            // bit was 1.
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Three bytes make 24 bits, written as four 6-bit characters; a short last group is padded with
// '='. "Man" becomes "TWFu", "Ma" becomes "TWE=" and "M" becomes "TQ==".
std::string base64Encode(const std::string& bytes) {
    std::string out;
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        // Without the unsigned casts a byte above 127 could be negative and spill ones into its
        // neighbours' bits.
        uint32_t n = static_cast<unsigned char>(bytes[i]) << 16 |
                     static_cast<unsigned char>(bytes[i + 1]) << 8 |
                     static_cast<unsigned char>(bytes[i + 2]);
        for (int s = 18; s >= 0; s -= 6) out += kAlphabet[(n >> s) & 63];
    }
    if (size_t rest = bytes.size() - i; rest > 0) {
        uint32_t n = static_cast<unsigned char>(bytes[i]) << 16;
        if (rest == 2) n |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += rest == 2 ? kAlphabet[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<std::string> base64Decode(const std::string& text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::string out;
    for (size_t i = 0; i < text.size(); i += 4) {
        uint32_t n = 0;
        int pad = 0;
        for (size_t k = 0; k < 4; ++k) {
            char c = text[i + k];
            // strchr also finds the terminating zero, so a zero byte in the text would otherwise
            // count as index 64.
            const char* at = c ? std::strchr(kAlphabet, c) : nullptr;
            bool last = i + 4 == text.size();
            // Padding may stand only at the end of the last group: as its fourth character, or as
            // its third when the fourth is padding too.
            if (c == '=' && last && k >= 2 && (k == 3 || text[i + 3] == '=')) {
                ++pad;
                n <<= 6;
                continue;
            }
            if (!at || pad) return std::nullopt;
            n = n << 6 | static_cast<uint32_t>(at - kAlphabet);
        }
        // For "TQ==", T is 19 and Q is 16, so the top byte of n is 77, which is 'M'; two pads
        // suppress the other two bytes.
        out += static_cast<char>(n >> 16);
        if (pad < 2) out += static_cast<char>((n >> 8) & 0xFF);
        if (pad < 1) out += static_cast<char>(n & 0xFF);
    }
    return out;
}

std::string exportSave(const platform::PrefStore& store) {
    json doc = {{"i", json::object()}, {"f", json::object()}, {"s", json::object()}};
    store.forEach([&doc](const std::string& k, const platform::PrefValue& v) {
        if (auto* i = std::get_if<int32_t>(&v)) doc["i"][k] = *i;
        if (auto* f = std::get_if<float>(&v)) doc["f"][k] = compat::bit_cast<uint32_t>(*f);
        if (auto* s = std::get_if<std::string>(&v)) doc["s"][k] = *s;
    });
    // By default dump throws on a string that is not valid UTF-8; replacing the bad bytes lets the
    // export finish, though that string comes back changed.
    std::string payload = doc.dump(-1, ' ', false, json::error_handler_t::replace);
    char crc[9];
    // Padded with zeros because readSave insists on exactly eight lower-case digits.
    std::snprintf(crc, sizeof crc, "%08x", crc32(payload));
    return std::string(kMagic) + ":" + std::to_string(kSaveTextVersion) + ":" + crc + ":" +
           base64Encode(payload);
}

ImportedSave readSave(const std::string& raw, const ValueLimits& limits) {
    ImportedSave out;
    // Clears the values so that a refused save carries none; detail stays, since the Impossible
    // case fills it first.
    auto fail = [&out](ImportError e) {
        out.error = e;
        out.values.clear();
        return out;
    };
    // Measured on the raw text, before trim copies it.
    if (raw.size() > kMaxSaveTextBytes) return fail(ImportError::TooLong);
    std::string text = trim(raw);
    if (text.rfind(std::string(kMagic) + ":", 0) != 0) return fail(ImportError::NotOurs);
    size_t v0 = kMagic.size() + 1, v1 = text.find(':', v0);
    // At most six characters, and digits only by the next check, so std::stoi cannot overflow or
    // throw.
    if (v1 == std::string::npos || v1 == v0 || v1 - v0 > 6) return fail(ImportError::Damaged);
    std::string version = text.substr(v0, v1 - v0);
    if (version.find_first_not_of("0123456789") != std::string::npos)
        return fail(ImportError::Damaged);
    // Asked before the checksum and payload are read, so a later format is reported as newer and
    // not as damaged.
    if (std::stoi(version) > kSaveTextVersion) return fail(ImportError::Newer);
    size_t c1 = text.find(':', v1 + 1);
    // Eight digits must lie between the colons: for version 1 the colons stand at 14 and 23. A
    // missing second colon fails here too.
    if (c1 != v1 + 9) return fail(ImportError::Damaged);
    std::string crcText = text.substr(v1 + 1, 8);
    // Checking the digits first keeps std::stoul from throwing or accepting a sign or a prefix.
    if (crcText.find_first_not_of("0123456789abcdef") != std::string::npos)
        return fail(ImportError::Damaged);
    auto payload = base64Decode(text.substr(c1 + 1));
    if (!payload || crc32(*payload) != std::stoul(crcText, nullptr, 16))
        return fail(ImportError::Damaged);
    // With exceptions turned off, malformed JSON comes back as a discarded value.
    json doc = json::parse(*payload, nullptr, false);
    auto values = doc.is_discarded() ? std::nullopt : valuesOf(doc);
    if (!values) return fail(ImportError::Damaged);
    out.detail = vetValues(*values, limits);
    if (!out.detail.empty()) return fail(ImportError::Impossible);
    out.values = std::move(*values);
    return out;
}

void replaceStore(platform::PrefStore& store, const ImportedSave& save) {
    // Tested before deleteAll, so a refused save cannot wipe the store. A save with no error and
    // no values passes and leaves the store empty.
    if (!save.ok()) return;
    store.deleteAll();
    for (const auto& [k, v] : save.values) {
        if (auto* i = std::get_if<int32_t>(&v)) store.setInt(k, *i);
        if (auto* f = std::get_if<float>(&v)) store.setFloat(k, *f);
        if (auto* s = std::get_if<std::string>(&v)) store.setString(k, *s);
    }
}

const char* importErrorText(ImportError e) {
    // With no default case, a compiler can warn when a new error lacks its text; the "?" below
    // serves only a value outside the enum.
    switch (e) {
        case ImportError::NotOurs:
            return "the text is not an Egg Farm save";
        case ImportError::TooLong:
            return "the text is longer than a save can be";
        case ImportError::Damaged:
            return "the save text is damaged";
        case ImportError::Newer:
            return "the save comes from a newer version of the game";
        case ImportError::Impossible:
            return "the save holds a value no play can produce";
    }
    return "?";
}

}  // namespace persistence
