#pragma once
// Whether any of a set of fields changed since it was last looked at, whoever wrote them. The
// fields are plain members that many write directly (payouts, a cloud merge, scripts, tests), so
// their values are kept side by side and compared: a look at unchanged fields reads only these
// few cache lines, not the scattered state derived from them.
#include <cstdint>
#include <string>
#include <vector>

#include "core/fields.h"

namespace core {

class FieldWatch {
public:
    // A field added again is compared once.
    void add(const FieldRef& field);
    // Whether a field holds something else than at the last call (true at the first call);
    // what they hold now is kept for the next.
    bool changed();

private:
    // Amounts by their bits: a NaN that stays NaN is no change.
    std::vector<const float*> floats_;
    std::vector<uint32_t> floatsSeen_;
    std::vector<const int32_t*> ints_;
    std::vector<int32_t> intsSeen_;
    std::vector<const bool*> flags_;
    std::vector<uint8_t> flagsSeen_;
    std::vector<const std::string*> texts_;
    std::vector<std::string> textsSeen_;
    bool looked_ = false;
};

}  // namespace core
