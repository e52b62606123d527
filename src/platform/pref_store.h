#pragma once
// The persistent preference store: case-sensitive keys to a 32-bit int, float or string.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

namespace platform {

using PrefValue = std::variant<int32_t, float, std::string>;

// Keys are looked up every frame, by views of the key table's names: hashed, and without making
// a string of the name first.
struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};
using PrefValues = std::unordered_map<std::string, PrefValue, KeyHash, std::equal_to<>>;

class PrefStore {
public:
    virtual ~PrefStore() = default;
    // A key never written reads as 0, 0.0 or "".
    virtual int32_t getInt(std::string_view key) const = 0;
    virtual float getFloat(std::string_view key) const = 0;
    virtual std::string getString(std::string_view key) const = 0;
    virtual void setInt(const std::string& key, int32_t value) = 0;
    virtual void setFloat(const std::string& key, float value) = 0;
    virtual void setString(const std::string& key, const std::string& value) = 0;
    virtual void deleteAll() = 0;

    // Not for game code: the platform's own persistence and the tools.
    virtual void commit() {}
    // The commit at the end of a frame: it may leave the changes for the next one.
    virtual void commitFrame() { commit(); }
    virtual void forEach(
        const std::function<void(const std::string&, const PrefValue&)>& fn) const = 0;

    // Moves with every write and wipe: what a reader read at one version still holds while the
    // version stays, so per-frame readers read again only after a change.
    uint64_t version() const { return version_; }

protected:
    void changed() { ++version_; }

private:
    uint64_t version_ = 0;
};

// Whether the store (or the cloud, which counts its changes too) changed since the reader last
// looked (always on the first look).
class StoreWatch {
public:
    template <class Counted>
    bool changed(const Counted& store) {
        const bool moved = !looked_ || store.version() != seen_;
        looked_ = true;
        seen_ = store.version();
        return moved;
    }

private:
    bool looked_ = false;
    uint64_t seen_ = 0;
};

// Held in memory only; also the in-memory half of the SQLite store.
class MemoryPrefStore : public PrefStore {
public:
    int32_t getInt(std::string_view key) const override;
    float getFloat(std::string_view key) const override;
    std::string getString(std::string_view key) const override;
    void setInt(const std::string& key, int32_t value) override { assign(key, value); }
    void setFloat(const std::string& key, float value) override { assign(key, value); }
    void setString(const std::string& key, const std::string& value) override {
        assign(key, value);
    }
    void deleteAll() override {
        values_.clear();
        changed();
    }
    void forEach(
        const std::function<void(const std::string&, const PrefValue&)>& fn) const override;
    size_t size() const { return values_.size(); }
    bool contains(const std::string& key) const { return values_.count(key) > 0; }

protected:
    PrefValues values_;

private:
    void assign(const std::string& key, PrefValue value) {
        values_[key] = std::move(value);
        changed();
    }
};

}  // namespace platform
