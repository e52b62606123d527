#pragma once
// A fingerprint of everything a store holds, for checking that the disk holds exactly what a
// committed frame held (the kill test compares the running game's with the file's).
#include <cstdint>
#include <map>
#include <string>

#include "platform/pref_store.h"

namespace platform {

// Over the keys in order, their kinds and their exact bits (a float by its 32 bits).
uint64_t digestOf(const std::map<std::string, PrefValue>& values);
uint64_t digestOf(const PrefStore& store);

}  // namespace platform
