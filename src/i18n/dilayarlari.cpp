/*
 * Writes the farm's labels in the language stored in the preferences. Binding comes first and
 * gives two lists of labels that run parallel to the two text tables. Start and the language
 * buttons go through dilKontrol, which rewrites the fixed texts and the few frame texts marked for
 * a switch. After that, each update copies the saved values into the fields and fills them into
 * the descriptions. The preferences are the shared state: a button stores the language there and
 * the texts follow from it.
 */
#include "i18n/dilayarlari.h"

#include <array>

#include "core/keys.h"
#include "engine/engine.h"
#include "engine/scene.h"
#include "i18n/farm_texts.h"
#include "i18n/texts.h"

namespace i18n {

namespace {

namespace keys = core::keys;

// The farm's next-purchase texts: the field that copies each key, named as the templates use it.
struct NextPurchase {
    std::string_view name;
    core::Key key;
    std::string dilayarlari::*field;
};
// The name must match the mark in the templates letter for letter, while the key may be spelt
// differently, as with chickMiktar and chickmiktar. A new purchase text needs a row here, a member
// in the class and a mark in a template. The array size is fixed at 15 and has to grow with it.
const std::array<NextPurchase, 15> kNextPurchase = {{
    {"chickMiktar", keys::chickmiktar, &dilayarlari::chickMiktar},
    {"chickBekleme", keys::chickbekleme, &dilayarlari::chickBekleme},
    {"eggMiktar", keys::eggMiktar, &dilayarlari::eggMiktar},
    {"tapMiktar", keys::tapMiktar, &dilayarlari::tapMiktar},
    {"goldMiktar", keys::goldMiktar, &dilayarlari::goldMiktar},
    {"goldBekleme", keys::goldBekleme, &dilayarlari::goldBekleme},
    {"treeMiktar", keys::treeMiktar, &dilayarlari::treeMiktar},
    {"hayMiktar", keys::hayMiktar, &dilayarlari::hayMiktar},
    {"shovelMiktar", keys::shovelMiktar, &dilayarlari::shovelMiktar},
    {"broomMiktar", keys::broomMiktar, &dilayarlari::broomMiktar},
    {"barrelMiktar", keys::barrelMiktar, &dilayarlari::barrelMiktar},
    {"eggdecMiktar", keys::eggdecMiktar, &dilayarlari::eggdecMiktar},
    {"eggdecMiktartap", keys::eggdecMiktartap, &dilayarlari::eggdecMiktartap},
    {"fertMiktar", keys::fertMiktar, &dilayarlari::fertMiktar},
    {"lanternMiktar", keys::lanternMiktar, &dilayarlari::lanternMiktar},
}};

// The farm controller's handler that reopens the tutorial; called by name so the localiser
// needs nothing of the controller but its presence in the scene.
constexpr const char* kTutorialHandler = "AutoEgg.tutac";

}  // namespace

// An empty function is replaced by neverSaved, so the frame pass can call lastSave_ without
// testing it.
dilayarlari::dilayarlari(core::Services& s, LastSaveTime lastSave)
    : services_(s), lastSave_(lastSave ? std::move(lastSave) : neverSaved()) {}

std::vector<std::string> dilayarlari::objectNames() {
    std::vector<std::string> out;
    for (const auto& row : farmFixedTexts()) out.emplace_back(row.object);
    for (const auto& row : farmFrameTexts()) out.emplace_back(row.object);
    return out;
}

// Label i belongs to row i of its table, and the frame pass relies on this when it indexes
// frameLabels_. An entry may be null, and such a row is skipped there.
void dilayarlari::bind(engine::Binder& b) {
    fixedLabels_ = bindRows(b, farmFixedTexts());
    frameLabels_ = bindRows(b, farmFrameTexts());
}

void dilayarlari::registerHandlers(engine::HandlerTable& t) {
    t.add(type, "TR", [this] { TR(); });
    t.add(type, "US", [this] { US(); });
    t.add(type, "TRTUT", [this] { TRTUT(); });
    t.add(type, "USTUT", [this] { USTUT(); });
    t.add(type, "dilKontrol", [this] { dilKontrol(); });
}

void dilayarlari::start() {
    dil = services_.prefs().getInt(keys::dil);
    reklamdeger = services_.prefs().getInt(keys::odul);
    dilKontrol();
}

// The keys are read before the texts are written, so a purchase saved earlier in the frame already
// shows in this frame's descriptions.
void dilayarlari::update() {
    readKeys();
    writeFrameTexts(false);
}

void dilayarlari::TR() {
    choose(1);
}
void dilayarlari::US() {
    choose(0);
}

void dilayarlari::TRTUT() {
    choose(1);
    openTutorial();
}

void dilayarlari::USTUT() {
    choose(0);
    openTutorial();
}

// Reads the language and the reward flag itself because it can run before the first update. A
// stored number that stands for no language leaves all labels as they are.
void dilayarlari::dilKontrol() {
    dil = services_.prefs().getInt(keys::dil);
    reklamdeger = services_.prefs().getInt(keys::odul);
    auto lang = languageOf(dil);
    if (!lang) return;
    writeFixed(farmFixedTexts(), fixedLabels_, *lang);
    writeFrameTexts(true);
}

// The language is stored before dilKontrol runs, since dilKontrol takes it from the preferences
// and not from an argument.
void dilayarlari::choose(int32_t language) {
    services_.prefs().setInt(keys::dil, language);
    dilKontrol();
}

void dilayarlari::openTutorial() {
    if (!scene->invoke(kTutorialHandler))
        engine().log(type + ": no " + kTutorialHandler + " in this scene to open the tutorial");
}

void dilayarlari::readKeys() {
    auto prefs = services_.prefs();
    dil = prefs.getInt(keys::dil);
    reklamdeger = prefs.getInt(keys::odul);
    rebirthCarpan = prefs.getInt(keys::reb);
    // A stored multiplier of 0 becomes 1 and is written back, so descriptions show x1 instead of
    // x0 and other readers of the key find 1 too.
    if (rebirthCarpan == 0) {
        rebirthCarpan = 1;
        prefs.setInt(keys::reb, 1);
    }
    for (const auto& np : kNextPurchase) this->*np.field = prefs.getString(np.key);
}

Values dilayarlari::values(const std::string& timeWorld) const {
    Values v;
    v.reserve(kNextPurchase.size() + 2);
    for (const auto& np : kNextPurchase) v.emplace_back(np.name, this->*np.field);
    v.emplace_back("multiplier", std::to_string(rebirthCarpan));
    v.emplace_back("timeWorld", timeWorld);
    return v;
}

// With switchOnly set, only rows flagged onSwitch are written; the others wait for the next
// update, which has fresh purchase values.
void dilayarlari::writeFrameTexts(bool switchOnly) {
    auto lang = languageOf(dil);
    if (!lang) return;
    // Fetched once per pass, so the test for a missing save and the {timeWorld} mark work from the
    // same value.
    std::string timeWorld = lastSave_();
    Values v = values(timeWorld);
    auto rows = farmFrameTexts();
    for (size_t i = 0; i < rows.size(); ++i) {
        const FrameText& row = rows[i];
        engine::Object* label = frameLabels_[i];
        if (!label || (switchOnly && !row.onSwitch)) continue;
        bool variant = (row.variant == Variant::DoubleReward && reklamdeger == 1) ||
                       (row.variant == Variant::NeverSaved && timeWorld == "0");
        std::string_view templ = templateOf(row, *lang, variant);
        // One maxed amount is enough to replace the whole description, even if its other marks
        // still hold numbers.
        label->text = fillsInMax(templ, v) ? std::string(*texts::atTheTop.in(dil)) : fill(templ, v);
    }
}

// A description with "MAX" for its amount would read "+MAX x1": it says the top instead.
// Runs every frame for every description: it reads the template's marks without allocating.
bool dilayarlari::fillsInMax(std::string_view templ, const Values& v) {
    // In "(+{eggMiktar} x{multiplier})" the first brace is at 2 and its end at 12, so the name is
    // the 9 characters from 3. The search then goes on from 3 and finds the next brace at 15. A
    // brace that is never closed ends the scan.
    for (size_t open = templ.find('{'); open != std::string_view::npos;
         open = templ.find('{', open + 1)) {
        size_t close = templ.find('}', open);
        if (close == std::string_view::npos) break;
        std::string_view name = templ.substr(open + 1, close - open - 1);
        for (const auto& [n, value] : v)
            if (n == name && value == texts::kMaxed) return true;
    }
    return false;
}

}  // namespace i18n
