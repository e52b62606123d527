#pragma once
// Typed access to the store through the key table: a key is always read with its own type.
#include <string>

#include "core/keys.h"
#include "platform/pref_store.h"

namespace core {

class Prefs {
public:
    explicit Prefs(platform::PrefStore& store) : store_(store) {}
    int32_t getInt(Key k) const { return store_.getInt(k.name); }
    float getFloat(Key k) const { return store_.getFloat(k.name); }
    std::string getString(Key k) const { return store_.getString(k.name); }
    void setInt(Key k, int32_t v) { store_.setInt(k.str(), v); }
    void setFloat(Key k, float v) { store_.setFloat(k.str(), v); }
    void setString(Key k, const std::string& v) { store_.setString(k.str(), v); }
    void deleteAll() { store_.deleteAll(); }
    // The rebirth multiplier: "reb" reads 0 on a fresh or wiped store, which counts as 1 and is
    // written back as 1.
    int32_t rebirthMultiplier() {
        int32_t reb = getInt(keys::reb);
        if (reb != 0) return reb;
        setInt(keys::reb, 1);
        return 1;
    }
    platform::PrefStore& store() { return store_; }

private:
    platform::PrefStore& store_;
};

}  // namespace core
