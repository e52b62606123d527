/*
 * Drives the app from a text script, one command per line, and moves a virtual clock forward only
 * when a command asks for frames. runHeadless splits each line, checks its arguments and calls the
 * app, its store or the helpers here; a bad line throws ScriptError, which ends the run with code
 * 2. dumpState turns the store, the scene and the log into a single JSON line. A run that gets to
 * its end or to quit returns 0, or 3 when progress could not be saved.
 */
#include "frontend/headless.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "frontend/render.h"
#include "platform/ad_sdk.h"

namespace frontend {

using nlohmann::json;

namespace {

constexpr int kFrameRate = 61;

// Thrown by the parsers and commands and caught in runHeadless, which adds the script line number;
// the message itself needs none.
struct ScriptError {
    std::string message;
};

// The whole text must be used up, so "12x" fails. Empty text needs its own test because strtod
// stops at its terminating zero, as it does after a good number. The finite check turns away
// "inf", "nan" and overflow such as "1e999".
double parseNumber(const std::string& s, const char* what) {
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    if (s.empty() || *end != '\0' || !std::isfinite(v))
        throw ScriptError{std::string(what) + " must be a number, got '" + s + "'"};
    return v;
}

// Takes base 10 only, so "0x10" and "1.5" are refused. A number too large for long is clamped by
// strtol rather than reported, which leaves range checks to the caller.
long parseInt(const std::string& s, const char* what) {
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    if (s.empty() || *end != '\0')
        throw ScriptError{std::string(what) + " must be a whole number, got '" + s + "'"};
    return v;
}

// JSON has no NaN or infinity, so these become strings. Other values pass through their shortest
// text: 0.1f is dumped as 0.1, where a direct conversion to double would show 0.10000000149011612.
json floatJson(float f) {
    if (!std::isfinite(f)) return std::isnan(f) ? "NaN" : (f > 0 ? "Infinity" : "-Infinity");
    return std::stod(floatText(f));
}

// Seconds of virtual time per frame: a target of 60 gives 1/60. A target of zero or below falls
// back to kFrameRate, which also keeps the division valid.
double frameDelta(App& app) {
    int fps = app.engine().targetFrameRate();
    return 1.0 / (fps > 0 ? fps : kFrameRate);
}

// The step is read once, so a frame rate changed by one of these frames counts from the next
// command on. The clock moves before the frame runs, so the frame sees its own time.
void runFrames(App& app, long n) {
    double dt = frameDelta(app);
    for (long i = 0; i < n; ++i) {
        app.awaitClockReading();
        app.clock += dt;
        app.frame(dt);
    }
}

// Waits for background work in real time, since the virtual clock stands still here. After ten
// seconds it gives up without an error, and the events are flushed either way.
void settle(App& app) {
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
int reportUnsaved(App& app, std::ostream& err) {
    std::string why = app.unsavedError();
    if (why.empty()) return 0;
    err << "eggfarm: progress of this run is not saved: " << why << "\n";
    return 3;
}

}  // namespace

// Finds the fewest significant digits that read back as the same float. Nine digits are enough for
// every finite float, so the loop ends with an exact text: 0.5f stops at one digit, 16777216 needs
// eight. NaN never equals itself and runs through all nine rounds to the same text.
std::string floatText(float f) {
    char buf[32];
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(f));
        if (std::strtof(buf, nullptr) == f) break;
    }
    return buf;
}

std::string dumpState(App& app) {
    engine::Engine& eng = app.engine();
    json prefs = json::object();
    // A stored value holds one type at a time, so at most one of these tests matches.
    app.store().forEach([&prefs](const std::string& k, const platform::PrefValue& v) {
        if (auto* i = std::get_if<int32_t>(&v)) prefs[k] = *i;
        if (auto* f = std::get_if<float>(&v)) prefs[k] = floatJson(*f);
        if (auto* s = std::get_if<std::string>(&v)) prefs[k] = *s;
    });
    json objects = json::object();
    size_t clones = 0;
    if (auto* scene = eng.scene()) {
        for (const auto& o : scene->objects()) {
            // Clones are only counted; the objects section is keyed by name, where a later object
            // with the same name replaces an earlier one.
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
            if (!o->animState.empty()) j["anim"] = o->animState;
            objects[o->name] = std::move(j);
        }
    }
    json log = json::array();
    for (auto& l : app.device().takeLog()) log.push_back(l);
    // The ordered variant keeps the keys in the order they are added here, so the line always
    // starts with the frame and time.
    nlohmann::ordered_json out;
    out["frame"] = eng.frameCount();
    out["time"] = eng.realtime();
    out["game_time"] = eng.time();
    out["scene"] = eng.sceneIndex();
    out["prefs"] = std::move(prefs);
    out["objects"] = std::move(objects);
    out["clones"] = clones;
    out["log"] = std::move(log);
    // Added last, so a section that reuses a name from above replaces that value.
    for (auto& [name, section] : app.dumpSections) out[name] = section();
    // The replace handler puts a substitution character in place of invalid UTF-8; the default
    // handler would throw and lose the dump.
    return out.dump(-1, ' ', false, json::error_handler_t::replace);
}

int runHeadless(App& app, std::istream& script, std::ostream& out, std::ostream& err) {
    std::string line;
    int lineNo = 0;
    while (std::getline(script, line)) {
        ++lineNo;
        // A hash starts a comment anywhere in the line, even inside a value: "set k string a#b"
        // stores "a". Blank and comment lines still count towards the line number.
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string cmd;
        if (!(words >> cmd)) continue;
        std::vector<std::string> args;
        for (std::string w; words >> w;) args.push_back(w);
        auto need = [&](size_t n) {
            if (args.size() != n)
                throw ScriptError{cmd + " takes " + std::to_string(n) + " argument(s)"};
        };
        try {
            // Fetched again for every line, because an earlier command may have switched scenes;
            // it can be null, which call and click check.
            engine::Scene* scene = app.engine().scene();
            if (cmd == "call") {
                if (args.empty() || args.size() > 2)
                    throw ScriptError{"call takes COMPONENT.HANDLER [ARG]"};
                int arg =
                    args.size() == 2 ? static_cast<int>(parseInt(args[1], "the argument")) : 0;
                if (!scene || !scene->invoke(args[0], arg))
                    throw ScriptError{"no handler '" + args[0] + "' in the current scene"};
            } else if (cmd == "click") {
                need(1);
                // Looked up first so that a misspelt name stops the script instead of passing as a
                // click.
                if (!scene || !scene->find(args[0]))
                    throw ScriptError{"no object '" + args[0] + "' in the current scene"};
                scene->click(args[0]);
            } else if (cmd == "frames") {
                need(1);
                long n = parseInt(args[0], "the frame count");
                if (n < 0) throw ScriptError{"the frame count must not be negative"};
                runFrames(app, n);
            } else if (cmd == "wait") {
                need(1);
                double s = parseNumber(args[0], "the seconds");
                if (s < 0) throw ScriptError{"the seconds must not be negative"};
                // Rounds up to whole frames. At 60 frames a second, 0.51 s is 30.6 and runs 31
                // frames, while 0.5 s runs 30: the small subtraction keeps a rounding error just
                // above 30 from adding a frame.
                runFrames(app, static_cast<long>(std::ceil(s / frameDelta(app) - 1e-6)));
            } else if (cmd == "net") {
                need(1);
                if (args[0] != "on" && args[0] != "off") throw ScriptError{"net takes on or off"};
                app.device().setReachable(args[0] == "on");
            } else if (cmd == "pause") {
                need(0);
                app.pause(true);
            } else if (cmd == "resume") {
                need(0);
                app.pause(false);
            } else if (cmd == "quit") {
                need(0);
                app.quit();
                return reportUnsaved(app, err);
            } else if (cmd == "set") {
                // Reads the line again because the word list above would lose the spacing inside a
                // string value. Everything after the type, less its leading blanks, is the value;
                // a string with nothing there is stored empty.
                std::istringstream rest(line);
                std::string c, key, type, value;
                rest >> c >> key >> type;
                std::getline(rest >> std::ws, value);
                if (key.empty() || type.empty())
                    throw ScriptError{"set takes KEY int|float|string VALUE"};
                if (type == "int") {
                    long v = parseInt(value, "the value");
                    // Checked before the cast, which would otherwise silently change a value such
                    // as 3000000000.
                    if (v < INT32_MIN || v > INT32_MAX)
                        throw ScriptError{"the value does not fit a 32-bit int"};
                    app.store().setInt(key, static_cast<int32_t>(v));
                } else if (type == "float") {
                    app.store().setFloat(key, static_cast<float>(parseNumber(value, "the value")));
                } else if (type == "string") {
                    app.store().setString(key, value);
                } else {
                    throw ScriptError{"set type must be int, float or string, got '" + type + "'"};
                }
                app.commit();
            } else if (cmd == "ad") {
                need(1);
                auto outcome = platform::parseAdScript(args[0]);
                if (!outcome)
                    throw ScriptError{
                        "ad takes completed, skipped, undetermined, load-fail, "
                        "show-fail or init-fail, got '" +
                        args[0] + "'"};
                if (!app.services().ads) throw ScriptError{"the game has no ad network"};
                app.services().ads->script(*outcome);
            } else if (cmd == "settle") {
                need(0);
                settle(app);
            } else if (cmd == "dump") {
                need(0);
                // endl flushes, so a program reading through a pipe gets the dump at once and can
                // answer it.
                out << dumpState(app) << std::endl;
            } else if (cmd == "screenshot") {
                need(1);
                std::string error;
                if (!renderToPng(app.engine(), app.options().assetsDir, args[0], error,
                                 app.services().ads))
                    throw ScriptError{"screenshot failed: " + error};
            } else {
                throw ScriptError{"unknown command '" + cmd + "'"};
            }
        } catch (const ScriptError& e) {
            err << "script line " << lineNo << ": " << e.message << "\n";
            // What the earlier lines changed is still committed, though the run fails.
            app.commit();
            return 2;
        }
    }
    app.commit();
    return reportUnsaved(app, err);
}

}  // namespace frontend
