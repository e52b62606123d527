// The cloud document as another device (or anyone with the folder) may write it: refused with a
// reason or read whole, never a crash; what is read writes out and reads back the same.
#include <cstdint>
#include <string>

#include "game/registry.h"
#include "game/value_limits.h"
#include "persistence/cloud_variables.h"
#include "persistence/value_rules.h"
#include "platform/cloud_document.h"

namespace {

const std::map<std::string, platform::CloudType>& declared() {
    static const auto types = [] {
        std::map<std::string, platform::CloudType> t;
        for (auto group : {persistence::CloudVariables::state(core::Stage::Farm),
                           persistence::CloudVariables::texts(core::Stage::Farm),
                           persistence::CloudVariables::state(core::Stage::Moon),
                           persistence::CloudVariables::texts(core::Stage::Moon),
                           persistence::CloudVariables::shared()})
            for (const auto& v : group) t[v.key()] = v.type;
        return t;
    }();
    return types;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    auto parsed = platform::parseCloudDocument(text, declared());
    if (!parsed.ok) return 0;
    static const auto limits = game::valueLimits(game::shippedBalances(EGGFARM_SOURCE_ASSETS));
    persistence::vetCloudDocument(parsed.doc, limits);
    auto again =
        platform::parseCloudDocument(platform::serializeCloudDocument(parsed.doc), declared());
    if (!again.ok || again.doc.variables.size() != parsed.doc.variables.size()) __builtin_trap();
    for (const auto& [k, v] : parsed.doc.variables) {
        const auto& w = again.doc.variables.at(k);
        if (w.setAtMs != v.setAtMs || w.value.index() != v.value.index()) __builtin_trap();
    }
    return 0;
}
