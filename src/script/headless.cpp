/*
 * Drives the game from a text script instead of a window. Each line is cut at '#', split into
 * words, looked up in one command table, checked for its argument count and run against the app. A
 * command reports a bad line by throwing ScriptError, which runHeadless turns into exit code 2 and
 * runLine into an error string. Frames pass when a command runs them, each moving the app's clock
 * by one frame's length, so a script does not depend on the machine's speed. The command table
 * also feeds the help text.
 */
#include "script/headless.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "core/format.h"
#include "core/keys.h"
#include "core/stage_id.h"
#include "platform/ad_sdk.h"
#include "render/png.h"

namespace script {

using nlohmann::json;

namespace {

// Thrown for a line that cannot run and caught by runLine and runHeadless. It does not derive from
// std::exception, so a handler for that type would not see it.
struct ScriptError {
    std::string message;
};

// The whole word must be a number: "12abc" leaves end at 'a' and is refused. The finiteness test
// also turns away "nan", "inf" and a value too large for a double, such as 1e999, all of which
// strtod accepts.
double parseNumber(const std::string& s, const char* what) {
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    if (s.empty() || *end != '\0' || !std::isfinite(v))
        throw ScriptError{std::string(what) + " must be a number, got '" + s + "'"};
    return v;
}

// Base 10 is fixed, so "0x10" stops at the 'x' and is refused, and "010" is ten rather than eight.
long parseInt(const std::string& s, const char* what) {
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    if (s.empty() || *end != '\0')
        throw ScriptError{std::string(what) + " must be a whole number, got '" + s + "'"};
    return v;
}

// JSON has no NaN or infinity, so these go out as strings. A finite float goes through its text,
// because widening it directly would dump 0.1f as 0.10000000149011612.
json floatJson(float f) {
    if (!std::isfinite(f)) return std::isnan(f) ? "NaN" : (f > 0 ? "Infinity" : "-Infinity");
    return std::stod(core::floatText(f));
}

// Screen pixels to a tenth, so that a dump reads the same on every run.
json rectJson(const engine::Rect& r) {
    // Widened to double before scaling, so that the result prints as a short decimal: 12.34
    // becomes 123.4, rounds to 123 and comes out as 12.3.
    auto tenth = [](float v) { return std::round(static_cast<double>(v) * 10) / 10; };
    return json::array({tenth(r.x), tenth(r.y), tenth(r.w), tenth(r.h)});
}

// Seconds in one frame, 1/60 at a target of 60. A target of zero or less falls back to the default
// rate, which also keeps the division from dividing by zero.
double frameDelta(app::App& app) {
    int fps = app.engine().targetFrameRate();
    return 1.0 / (fps > 0 ? fps : core::kTargetFrameRate);
}

// The frame length is read once, so a target rate the game changes during the run counts from the
// next command on. The clock moves before the frame, which therefore runs at its own new time.
void runFrames(app::App& app, long n) {
    double dt = frameDelta(app);
    for (long i = 0; i < n; ++i) {
        app.awaitClockReading();
        app.clock += dt;
        app.frame(dt);
    }
}

// Waits in real time, because background work does not follow the virtual clock, and runs no
// frames meanwhile. Running out of the ten seconds is no error: the events that have arrived are
// still flushed to the game.
void settle(app::App& app) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    auto busy = [&app] {
        for (auto& probe : app.services().busyProbes)
            if (probe()) return true;
        return false;
    };
    while (busy() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    app.engine().flushEvents();
}

// A run that ends with progress the disk never got says so, and fails.
int reportUnsaved(app::App& app, std::ostream& err) {
    // Asked after the save was attempted, by runHeadless's commit or by the quit command. Code 3
    // tells a lost save from a script error, which is 2.
    std::string why = app.unsavedError();
    if (why.empty()) return 0;
    err << "eggfarm: progress of this run is not saved: " << why << "\n";
    return 3;
}

}  // namespace

std::string dumpState(app::App& app) {
    engine::Engine& eng = app.engine();
    // A plain json object sorts its keys, so prefs and objects come out in name order, whatever
    // order the store and the scene hold them in.
    json prefs = json::object();
    app.store().forEach([&prefs](const std::string& k, const platform::PrefValue& v) {
        if (auto* i = std::get_if<int32_t>(&v)) prefs[k] = *i;
        if (auto* f = std::get_if<float>(&v)) prefs[k] = floatJson(*f);
        if (auto* s = std::get_if<std::string>(&v)) prefs[k] = *s;
    });
    json objects = json::object();
    size_t clones = 0;
    if (auto* scene = eng.scene()) {
        engine::ScreenLayout layout = scene->layout();
        for (const auto& o : scene->objects()) {
            // Clones are counted but not listed: objects are keyed by name, and a later object of
            // the same name would replace the earlier one.
            if (o->isClone) {
                ++clones;
                continue;
            }
            json j;
            j["active"] = o->activeSelf;
            j["visible"] = o->visible();
            if (o->hasText()) j["text"] = o->text;
            if (o->kind == engine::Kind::Label) j["font_size"] = o->fontSize;
            if (o->kind == engine::Kind::Slider) j["value"] = floatJson(o->value);
            if (o->kind == engine::Kind::Button) j["interactable"] = o->interactable;
            // A buy button's price mark: "short", "ok" or "max".
            if (auto mark = o->style.find("price"); mark != o->style.end())
                j["mark"] = mark->second;
            if (!o->animState.empty()) j["anim"] = o->animState;
            // UI objects get a rectangle even at zero size, others only when they have a width.
            if (o->layer == engine::Layer::UI || o->w > 0) j["rect"] = rectJson(layout.rectOf(*o));
            objects[o->name] = std::move(j);
        }
    }
    json log = json::array();
    for (auto& l : app.device().takeLog()) log.push_back(l);
    // ordered_json keeps the order of insertion, so the fixed fields come first and the app's own
    // sections follow.
    nlohmann::ordered_json out;
    out["frame"] = eng.frameCount();
    out["time"] = eng.realtime();
    out["game_time"] = eng.time();
    out["scene"] = eng.sceneIndex();
    out["prefs"] = std::move(prefs);
    out["objects"] = std::move(objects);
    out["clones"] = clones;
    out["log"] = std::move(log);
    for (auto& [name, section] : app.dumpSections) out[name] = section();
    // An indent of -1 keeps the dump on one line. The replace handler puts U+FFFD for bytes that
    // are not valid UTF-8, where the default handler would throw.
    return out.dump(-1, ' ', false, json::error_handler_t::replace);
}

namespace {

// One script line as a command sees it.
struct Line {
    // The members refer to runOne's locals, so a Line must not outlive the call that made it.
    app::App& app;
    const std::string& text;  // the whole line: set's string value may hold spaces
    // The words after the command's name. checkArgs has already checked their number, so commands
    // index them directly.
    const std::vector<std::string>& args;
    std::ostream& out;
    // May be null, so the commands test it before they use it.
    engine::Scene* scene() const { return app.engine().scene(); }
};

// Without ARG the handler gets 0.
void call(Line& l) {
    int arg = l.args.size() == 2 ? static_cast<int>(parseInt(l.args[1], "the argument")) : 0;
    if (!l.scene() || !l.scene()->invoke(l.args[0], arg))
        throw ScriptError{"no handler '" + l.args[0] + "' in the current scene"};
}

// The lookup comes first so that a misspelt name is an error, while a hidden or unpressable button
// just does nothing.
void click(Line& l) {
    if (!l.scene() || !l.scene()->find(l.args[0]))
        throw ScriptError{"no object '" + l.args[0] + "' in the current scene"};
    l.scene()->click(l.args[0]);
}

void tap(Line& l) {
    if (!l.scene()) throw ScriptError{"no scene to tap"};
    l.scene()->tap(static_cast<float>(parseNumber(l.args[0], "x")),
                   static_cast<float>(parseNumber(l.args[1], "y")));
}

// As the window does: the panel on top closes, else the game sees the key.
void back(Line& l) {
    if (l.scene() && l.scene()->closeTopPanel()) return;
    // The key counts as released for exactly one frame. Left set, it would be seen again by every
    // later frame.
    l.app.device().setBackKeyReleased(true);
    runFrames(l.app, 1);
    l.app.device().setBackKeyReleased(false);
}

void frames(Line& l) {
    long n = parseInt(l.args[0], "the frame count");
    if (n < 0) throw ScriptError{"the frame count must not be negative"};
    runFrames(l.app, n);
}

void wait(Line& l) {
    double s = parseNumber(l.args[0], "the seconds");
    if (s < 0) throw ScriptError{"the seconds must not be negative"};
    // Rounds up to whole frames: at 60 a second, 0.11 s is 6.6 frames and runs 7. The small
    // allowance keeps a quotient that lands a hair above a whole number, such as 6.0000000001,
    // from costing an extra frame.
    runFrames(l.app, static_cast<long>(std::ceil(s / frameDelta(l.app) - 1e-6)));
}

void net(Line& l) {
    if (l.args[0] != "on" && l.args[0] != "off") throw ScriptError{"net takes on or off"};
    l.app.device().setReachable(l.args[0] == "on");
}

// Reads the raw line rather than args, since splitting into words would lose the spacing inside a
// string. With no VALUE a string key is set to empty, while int and float refuse the empty text.
void set(Line& l) {
    std::istringstream rest(l.text);
    std::string cmd, key, type, value;
    rest >> cmd >> key >> type;
    std::getline(rest >> std::ws, value);
    platform::PrefStore& store = l.app.store();
    if (type == "int") {
        // The range is checked before the cast, which would turn 4294967297 into 1 where long has
        // 64 bits.
        long v = parseInt(value, "the value");
        if (v < INT32_MIN || v > INT32_MAX)
            throw ScriptError{"the value does not fit a 32-bit int"};
        store.setInt(key, static_cast<int32_t>(v));
    } else if (type == "float") {
        store.setFloat(key, static_cast<float>(parseNumber(value, "the value")));
    } else if (type == "string") {
        store.setString(key, value);
    } else {
        throw ScriptError{"set type must be int, float or string, got '" + type + "'"};
    }
    l.app.commit();
}

void ad(Line& l) {
    auto outcome = platform::parseAdScript(l.args[0]);
    if (!outcome)
        throw ScriptError{
            "ad takes completed, skipped, undetermined, load-fail, show-fail or init-fail, got '" +
            l.args[0] + "'"};
    if (!l.app.services().ads) throw ScriptError{"the game has no ad network"};
    l.app.services().ads->script(*outcome);
}

// FILE is a single word, so a path with a space in it counts as two arguments and is refused
// before this runs.
void screenshot(Line& l) {
    std::string error;
    if (!render::renderToPng(l.app.engine(), l.app.options().assetsDir, l.args[0], error,
                             l.app.services().ads, l.app.store().getInt(core::keys::dil.str())))
        throw ScriptError{"screenshot failed: " + error};
}

// As maxArgs it lifts the upper limit in checkArgs.
constexpr size_t kRestOfLine = SIZE_MAX;

// A row of the table. run is a plain function pointer, so a lambda given here cannot capture
// anything.
struct Command {
    const char* name;
    // Must be "" and not null when there are no arguments, because checkArgs and scriptCommands
    // read its first character.
    const char* usage;  // its arguments, as --help and an argument error show them
    const char* effect;
    size_t minArgs, maxArgs;
    void (*run)(Line&);
    bool endsScript = false;
};

// Every command of a script. --help and the man page print this table and the README repeats it.
const Command kCommands[] = {
    {"call", "COMPONENT.HANDLER [ARG]",
     "invoke a public handler as its button would (call AutoEgg.tavukupgrade)", 1, 2, call},
    {"click", "OBJECT",
     "tap a button by name; nothing happens when it or a parent is hidden or it is not pressable",
     1, 1, click},
    {"tap", "X Y", "a finger's tap at screen pixel X, Y (as --screen sizes the screen)", 2, 2, tap},
    {"back", "", "the back key: closes the panel on top, else the game sees the key", 0, 0, back},
    {"frames", "N", "run N frames", 1, 1, frames},
    {"wait", "SECONDS", "run frames until that much real time has passed", 1, 1, wait},
    {"net", "on|off", "the device's reachability (default on)", 1, 1, net},
    {"pause", "", "the app's pause notice", 0, 0, [](Line& l) { l.app.pause(true); }},
    {"resume", "", "the app's resume notice", 0, 0, [](Line& l) { l.app.pause(false); }},
    {"quit", "",
     "the app's quit notice: commits the save and ends the script (exit 3, with a line on stderr, "
     "when progress could not be saved)",
     0, 0, [](Line& l) { l.app.quit(); }, true},
    {"set", "KEY int|float|string VALUE", "write a saved key directly", 2, kRestOfLine, set},
    {"ad", "completed|skipped|undetermined|load-fail|show-fail|init-fail",
     "how the ad network answers the game's next ad request", 1, 1, ad},
    {"settle", "",
     "wait (at most 10 s of wall time) for background work to hand its results to the game", 0, 0,
     [](Line& l) { settle(l.app); }},
    {"dump", "",
     "one JSON line: frame, time, game time, scene, every saved key, every object (UI objects with "
     "their screen `\"rect\":[x,y,w,h]`, buy buttons with their `\"mark\"`: `\"short\"`, "
     "`\"ok\"` or `\"max\"`), the log and the sound effects played since the last dump",
     0, 0, [](Line& l) { l.out << dumpState(l.app) << std::endl; }},
    {"screenshot", "FILE", "render the current frame to PNG", 1, 1, screenshot},
};

// Never returns a null: an unknown name throws. The reference is to a row of the constant table
// and stays valid.
const Command& findCommand(const std::string& name) {
    for (const auto& c : kCommands)
        if (name == c.name) return c;
    throw ScriptError{"unknown command '" + name + "'"};
}

// The message is built from the usage text: a bare "frames" gives "frames takes N", and "pause 1"
// gives "pause takes no argument".
void checkArgs(const Command& c, size_t n) {
    if (n >= c.minArgs && n <= c.maxArgs) return;
    throw ScriptError{std::string(c.name) + " takes " + (*c.usage ? c.usage : "no argument")};
}

}  // namespace

std::vector<CommandHelp> scriptCommands() {
    std::vector<CommandHelp> out;
    for (const auto& c : kCommands)
        out.push_back({std::string(c.name) + (*c.usage ? " " : "") + c.usage, c.effect});
    return out;
}

std::string scriptHelp() {
    std::string text = std::string(kScriptHelpTitle) + ":\n";
    for (const auto& c : scriptCommands()) text += "  " + c.usage + "\n      " + c.effect + "\n";
    return text;
}

namespace {

// Runs one line (a comment or blank line does nothing); true when it ends the script.
bool runOne(app::App& app, std::string text, std::ostream& out) {
    // Cuts at the first '#' anywhere in the line, so even a string value of set cannot hold one.
    if (auto hash = text.find('#'); hash != std::string::npos) text.erase(hash);
    std::istringstream words(text);
    std::string name;
    if (!(words >> name)) return false;
    std::vector<std::string> args;
    for (std::string w; words >> w;) args.push_back(w);
    const Command& c = findCommand(name);
    checkArgs(c, args.size());
    Line line{app, text, args, out};
    c.run(line);
    return c.endsScript;
}

}  // namespace

// Keeps what a command printed before it failed. The end-of-script result is dropped, so after
// quit the caller can still send lines, and nothing is committed here beyond what the command does
// itself.
LineResult runLine(app::App& app, const std::string& line) {
    std::ostringstream out;
    LineResult r;
    try {
        runOne(app, line, out);
    } catch (const ScriptError& e) {
        r.error = e.message;
    }
    r.output = out.str();
    return r;
}

// Stops at the first bad line. Blank and comment lines count too, so the number reported matches
// the script's own lines.
int runHeadless(app::App& app, std::istream& script, std::ostream& out, std::ostream& err) {
    std::string text;
    for (int lineNo = 1; std::getline(script, text); ++lineNo) {
        try {
            if (runOne(app, text, out)) return reportUnsaved(app, err);
        } catch (const ScriptError& e) {
            err << "script line " << lineNo << ": " << e.message << "\n";
            // What the lines before the bad one achieved is still committed.
            app.commit();
            return 2;
        }
    }
    // A script that ends without quit commits here, before the check for unsaved progress.
    app.commit();
    return reportUnsaved(app, err);
}

}  // namespace script
