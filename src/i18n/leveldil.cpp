#include "i18n/leveldil.h"

#include <nlohmann/json.hpp>

#include "core/keys.h"

namespace i18n {

namespace {
std::string nameSetting(const nlohmann::json& config, const char* key, const char* fallback) {
    auto it = config.find(key);
    return it != config.end() && it->is_string() ? it->get<std::string>() : fallback;
}
}  // namespace

Leveldil::Leveldil(core::Services& s, const nlohmann::json& config)
    : services_(s),
      englishName_(nameSetting(config, "textbir", "textbir")),
      turkishName_(nameSetting(config, "tr", "tr")) {}

void Leveldil::bind(engine::Binder& b) {
    textbir = b.object(englishName_);
    tr = b.object(turkishName_);
}

// Hides nothing: both versions start hidden in the scene, so an unknown language shows neither.
void Leveldil::start() {
    deger = services_.prefs().getInt(core::keys::dil);
    if (deger == 0) textbir->setActive(true);
    if (deger == 1) tr->setActive(true);
}

}  // namespace i18n
