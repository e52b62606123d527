// A stage's balance file against a small stage: every problem reported, never a crash.
#include <cstdint>
#include <string>

#include "stage/balance.h"

namespace {

// Hands the raw input to parseBalance with one fixed schema and traps unless the result is either
// a balance without errors or errors without a balance.
const stage::StageSchema& schema() {
    // Built on the first call and kept, so later inputs pay only for the parse.
    static const stage::StageSchema s = [] {
        stage::StageSchema x;
        using stage::FieldType;
        x.fields = {
            {"egg", {FieldType::Float, true}},          {"goldegg", {FieldType::Float, true}},
            {"eggmiktar", {FieldType::Float, true}},    {"tavuklvl", {FieldType::Int, true}},
            {"beklemesuresi", {FieldType::Int, true}},  {"priceint", {FieldType::String, true}},
            {"chickmiktar", {FieldType::String, true}}, {"OtoEgg", {FieldType::Bool, false}}};
        x.routines = {"launch"};
        x.objects = {"tavuktext", "price", "haybir", "notEnough", "eggsinc", "eggText"};
        return x;
    }();
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The length is passed along, so zero bytes stay in the text and empty input becomes an empty
    // string.
    auto r = stage::parseBalance("farm.json",
                                 std::string(reinterpret_cast<const char*>(data), size), schema());
    if (r.balance && !r.errors.empty()) __builtin_trap();
    if (!r.balance && r.errors.empty()) __builtin_trap();
    return 0;
}
