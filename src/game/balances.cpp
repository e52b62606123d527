/*
 * Loads the balance and the texts of both stages and hands them out together, or hands out only
 * the list of problems. For each stage it first builds a schema from the controller's static
 * fields and routines plus the object names of the scene, then checks both data files against it.
 * Problems of all four files are gathered before the result is decided, so one run shows them all.
 */
#include "game/balances.h"

#include "engine/scene.h"
#include "farm/auto_egg.h"
#include "moon/moon_auto_egg.h"

namespace game {

namespace {

const char* nameOf(core::Stage s) {
    return s == core::Stage::Farm ? "farm" : "moon";
}

// Every object of the stage's scene, its included files too; a scene that does not read leaves
// the set empty, and its problems are the scene loader's to report.
std::set<std::string, std::less<>> sceneObjects(core::Stage s, const std::string& assetsDir) {
    std::vector<std::string> errors;
    nlohmann::json doc =
        engine::readSceneDocument(assetsDir + "/scenes/" + nameOf(s) + ".json", errors);
    std::set<std::string, std::less<>> out;
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) return out;
    for (const auto& o : doc["objects"])
        if (o.is_object() && o.contains("name") && o["name"].is_string())
            out.insert(o["name"].get<std::string>());
    return out;
}

}  // namespace

stage::StageSchema schemaOf(core::Stage stage, const std::string& assetsDir) {
    using C = stage::StageController;
    // The controller's field types and routines are static, so a schema can be built without
    // creating a controller or starting a scene.
    stage::StageSchema s =
        stage == core::Stage::Farm
            ? C::schemaFor(stage, farm::AutoEgg::fields().types(), farm::AutoEgg::kRoutines)
            : C::schemaFor(stage, moon::MoonAutoEgg::fields().types(),
                           moon::MoonAutoEgg::kRoutines);
    s.objects = sceneObjects(stage, assetsDir);
    return s;
}

BalancesLoad loadBalances(const std::string& balanceDir, const std::string& assetsDir) {
    BalancesLoad out;
    std::optional<stage::Balance> balances[2];
    std::optional<i18n::StageTexts> texts[2];
    for (core::Stage s : {core::Stage::Farm, core::Stage::Moon}) {
        // The stage's numeric value is the array index, and the code after the loop takes slot 0
        // as the farm and slot 1 as the moon. Reordering the Stage enum would swap the two stages'
        // data.
        const auto i = static_cast<size_t>(s);
        stage::StageSchema schema = schemaOf(s, assetsDir);
        stage::BalanceLoad b = stage::loadBalance(balanceDir + "/" + nameOf(s) + ".json", schema);
        i18n::StageTextsLoad t =
            i18n::loadStageTexts(assetsDir + "/texts/" + nameOf(s) + ".json", schema.objects);
        out.errors.insert(out.errors.end(), b.errors.begin(), b.errors.end());
        out.errors.insert(out.errors.end(), t.errors.begin(), t.errors.end());
        balances[i] = std::move(b.balance);
        texts[i] = std::move(t.texts);
    }
    // Four optionals are dereferenced here unchecked: this relies on a loader adding at least one
    // error whenever it leaves its value unset.
    if (out.errors.empty())
        out.balances = Balances{std::move(*balances[0]), std::move(*balances[1]),
                                std::move(*texts[0]), std::move(*texts[1])};
    return out;
}

}  // namespace game
