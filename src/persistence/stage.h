#pragma once
// What a stage controller hands to the saving, clock and cloud units: its stage, the fields they
// read and write, and the two steps that differ between the stages. The units are written once
// for both stages; the controller owns them and they live as long as its scene.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <variant>

#include "core/keys.h"
#include "engine/component.h"
#include "engine/routine.h"

namespace persistence {

enum class Stage { Farm, Moon };

// One of the controller's fields, by pointer; its type must be the cloud variable's.
using FieldRef = std::variant<float*, int32_t*, std::string*>;

// A currency the offline earnings pay: the amount owned (saved under key), its yield per cycle
// and its cycle length in whole seconds (0 while never bought).
struct Currency {
    float* owned = nullptr;
    core::Key key{};
    const float* perCycle = nullptr;
    const int32_t* cycleSeconds = nullptr;
};

struct StageDescription {
    Stage stage = Stage::Farm;
    Currency first;   // farm eggs, moon eggs
    Currency second;  // golden eggs, pure eggs
    int32_t* rebirthCarpan = nullptr;
    int32_t* dil = nullptr;
    int32_t* moon = nullptr;
    int32_t* saver = nullptr;
    bool* cloudsave = nullptr;
    // The controller's field of each cloud variable of its own stage (farm: "egg", "goldegg",
    // ... "tutstarter"; moon: "eggm", ... "tutstarterM"). A variable without a field is saved
    // from and restored to its store key.
    std::map<std::string, FieldRef, std::less<>> fields;
    // Opening the cloud menu closes the reset question: the farm's `no`, the moon's `nosure`.
    std::function<void()> closeResetConfirm;
    // After a recovery: the farm covers the screen and then loads scene 0 (`loadscene`), the moon
    // loads scene 0 at once.
    std::function<void()> restart;
};

// Starts routines on the owning controller's scene, named after it ("AutoEgg.SaveAuto").
class RoutineHost {
public:
    void attach(engine::Component& owner) { owner_ = &owner; }
    engine::Component* owner() const { return owner_; }
    void start(engine::Routine routine, const char* name);
    // The engine of the owner's scene; null before bind.
    engine::Engine* engine() const;

private:
    engine::Component* owner_ = nullptr;
};

}  // namespace persistence
