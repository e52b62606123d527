/*
 * Keeps the moon scene's labels in the saved language along two paths. A language button stores
 * its number and dilKontrol rewrites the fixed texts at once; update rereads the store every frame
 * and refills the templates, so these follow a switch on the next frame. Both paths depend on bind
 * having run first, because labels are matched to table rows by position.
 */
#include "i18n/moon_dil.h"

#include <array>

#include "core/keys.h"
#include "i18n/moon_texts.h"

namespace i18n {

namespace {

namespace keys = core::keys;

// The moon's next-purchase texts: the field that copies each key, named as the templates use it.
struct NextPurchase {
    std::string_view name;
    core::Key key;
    std::string moonDil::*field;
};
// The name must match the templates' placeholder exactly, since values() offers the copied text
// under it.
const std::array<NextPurchase, 13> kNextPurchase = {{
    {"chickkMiktar", keys::chickkMiktar, &moonDil::chickkMiktar},
    {"chickkBekleme", keys::chickkBekleme, &moonDil::chickkBekleme},
    {"egggMiktar", keys::egggMiktar, &moonDil::egggMiktar},
    {"tappMiktar", keys::tappMiktar, &moonDil::tappMiktar},
    {"peggMiktar", keys::peggMiktar, &moonDil::peggMiktar},
    {"peggBekleme", keys::peggBekleme, &moonDil::peggBekleme},
    {"reactorMiktar", keys::reactorMiktar, &moonDil::reactorMiktar},
    {"lightMiktar", keys::lightMiktar, &moonDil::lightMiktar},
    {"adLightMiktar", keys::adLightMiktar, &moonDil::adLightMiktar},
    {"antennaMiktar", keys::antennaMiktar, &moonDil::antennaMiktar},
    {"serverMiktar", keys::serverMiktar, &moonDil::serverMiktar},
    {"fuelMiktar", keys::fuelMiktar, &moonDil::fuelMiktar},
    {"BaseMiktar", keys::BaseMiktar, &moonDil::BaseMiktar},
}};

}  // namespace

// An empty function would throw when called in writeFrameTexts, so it is replaced by the source
// that answers "0".
moonDil::moonDil(core::Services& s, LastSaveTime lastSave)
    : services_(s), lastSave_(lastSave ? std::move(lastSave) : neverSaved()) {}

std::vector<std::string> moonDil::objectNames() {
    std::vector<std::string> out;
    for (const auto& row : moonFixedTexts()) out.emplace_back(row.object);
    // This also covers the label held in eggin_, which the first frame row names.
    for (const auto& row : moonFrameTexts()) out.emplace_back(row.object);
    return out;
}

void moonDil::bind(engine::Binder& b) {
    fixedLabels_ = bindRows(b, moonFixedTexts());
    frameLabels_ = bindRows(b, moonFrameTexts());
    eggin_ = b.label(kMoonEgginLabel);
}

void moonDil::registerHandlers(engine::HandlerTable& t) {
    t.add(type, "TR", [this] { TR(); });
    t.add(type, "US", [this] { US(); });
    t.add(type, "dilKontrol", [this] { dilKontrol(); });
}

void moonDil::start() {
    dil = services_.prefs().getInt(keys::dil);
    reklamdeger = services_.prefs().getInt(keys::odul);
    dilKontrol();
}

void moonDil::update() {
    readKeys();
    writeFrameTexts();
}

void moonDil::TR() {
    choose(1);
}
void moonDil::US() {
    choose(0);
}

void moonDil::dilKontrol() {
    dil = services_.prefs().getInt(keys::dil);
    reklamdeger = services_.prefs().getInt(keys::odul);
    auto lang = languageOf(dil);
    // Any stored number but 0 or 1 leaves the fixed labels as they are.
    if (!lang) return;
    // The frame table has a row for this label too, so the next update writes over this text.
    if (eggin_)
        eggin_->text =
            std::string((reklamdeger == 1 ? moonEgginOnSwitch : moonEgginPlain).in(*lang));
    writeFixed(moonFixedTexts(), fixedLabels_, *lang);
}

void moonDil::choose(int32_t language) {
    // Stored first, because dilKontrol reads the language back from the store.
    services_.prefs().setInt(keys::dil, language);
    dilKontrol();
}

void moonDil::readKeys() {
    auto prefs = services_.prefs();
    dil = prefs.getInt(keys::dil);
    reklamdeger = prefs.getInt(keys::odul);
    rebirthCarpan = prefs.getInt(keys::reb);
    // A multiplier of 0 becomes 1 and is saved, so descriptions read "x1" rather than "x0".
    if (rebirthCarpan == 0) {
        rebirthCarpan = 1;
        prefs.setInt(keys::reb, 1);
    }
    for (const auto& np : kNextPurchase) this->*np.field = prefs.getString(np.key);
}

Values moonDil::values(const std::string& timeWorld) const {
    Values v;
    v.reserve(kNextPurchase.size() + 2);
    for (const auto& np : kNextPurchase) v.emplace_back(np.name, this->*np.field);
    v.emplace_back("multiplier", std::to_string(rebirthCarpan));
    v.emplace_back("timeWorld", timeWorld);
    return v;
}

void moonDil::writeFrameTexts() {
    auto lang = languageOf(dil);
    if (!lang) return;
    // Read once per frame, so the never-saved test and the time filled in agree.
    std::string timeWorld = lastSave_();
    Values v = values(timeWorld);
    auto rows = moonFrameTexts();
    for (size_t i = 0; i < rows.size(); ++i) {
        const FrameText& row = rows[i];
        engine::Object* label = frameLabels_[i];
        if (!label) continue;
        bool variant = (row.variant == Variant::DoubleReward && reklamdeger == 1) ||
                       (row.variant == Variant::NeverSaved && timeWorld == "0");
        label->text = fill(templateOf(row, *lang, variant), v);
    }
}

}  // namespace i18n
