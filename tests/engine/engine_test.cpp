/*
 * Drives a small engine frame by frame through the Fixture and checks scene switching, clocks,
 * posted events, input, notices, spawned copies and the checks made on a scene before it starts.
 * Most tests enter a scene, change something, run frames and then read the Probe's events or the
 * scene's objects. Many changes take effect only during a frame, so the frame calls between an
 * action and its check are part of what is tested.
 */
#include "engine/engine.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine_fixture.h"

namespace {

using enginetest::Fixture;
using enginetest::sceneWithProbe;
using nlohmann::json;

int countOf(const std::vector<std::string>& v, const std::string& s) {
    return static_cast<int>(std::count(v.begin(), v.end(), s));
}

TEST(Engine, SceneSwitchTakesEffectAfterTheFrameAndDestroysTheOldRoutines) {
    Fixture f({{0, sceneWithProbe("zero")}, {2, sceneWithProbe("two")}});
    ASSERT_TRUE(f.eng->enterScene(0));
    f.frames(1);
    EXPECT_EQ(f.events.front(), "start:zero");
    // With the frame above this makes 62 steps of 1/61 s, just past one second, so the routine's
    // one-second wait has ended once. The extra step keeps rounding from deciding the result.
    f.frames(61);
    EXPECT_EQ(countOf(f.events, "tick:zero"), 1);

    ASSERT_TRUE(f.eng->scene()->invoke("Probe.go"));
    EXPECT_EQ(f.eng->sceneIndex(), 0);  // not yet: the switch waits for the end of the frame
    f.frames(1);
    EXPECT_EQ(f.eng->sceneIndex(), 2);
    // 200 frames are about 3.3 seconds: time for three ticks of the new scene, and for the old
    // routine to show itself if it were still alive.
    f.frames(200);
    EXPECT_EQ(countOf(f.events, "tick:zero"), 1);  // the old scene's routine died with it
    EXPECT_GE(countOf(f.events, "tick:two"), 3);
}

TEST(Engine, AnIndexWithoutASceneIsALoggedErrorNotACrash) {
    Fixture f({{0, sceneWithProbe("zero")}});
    ASSERT_TRUE(f.eng->enterScene(0));
    EXPECT_FALSE(f.eng->loadScene(54));
    // A failed asynchronous request still returns an operation to look at, marked as failed, not a
    // null pointer.
    auto op = f.eng->loadSceneAsync(54);
    EXPECT_TRUE(op->failed);
    f.frames(3);
    EXPECT_EQ(f.eng->sceneIndex(), 0);
    // One line for each of the two requests; the frames run since must not have added more.
    ASSERT_EQ(f.log.size(), 2u);
    EXPECT_NE(f.log[0].find("54"), std::string::npos);
}

TEST(Engine, AsyncLoadReportsProgressAndSwitchesByItself) {
    Fixture f({{0, sceneWithProbe("zero")}, {1, sceneWithProbe("one")}});
    ASSERT_TRUE(f.eng->enterScene(0));
    auto op = f.eng->loadSceneAsync(1);
    std::vector<float> seen;
    // The limit of ten frames turns a load that does not finish into a failed assertion instead of
    // an endless loop.
    for (int i = 0; i < 10 && !op->isDone; ++i) {
        f.frames(1);
        seen.push_back(op->progress);
    }
    ASSERT_TRUE(op->isDone);
    EXPECT_EQ(f.eng->sceneIndex(), 1);
    // Progress may stand still between frames but must not go back.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_GT(seen.size(), 1u);  // at least one frame shows a partial value
    EXPECT_FLOAT_EQ(seen.back(), 1.0f);
}

TEST(Engine, TimeScaleZeroStopsGameTimeButNotRealTime) {
    Fixture f({{0, sceneWithProbe("zero")}});
    ASSERT_TRUE(f.eng->enterScene(0));
    f.eng->setTimeScale(0);
    // 183 frames of 1/61 s are three seconds of real time, in which the routine would have ticked
    // if its wait ignored the time scale.
    f.frames(183);
    EXPECT_EQ(countOf(f.events, "tick:zero"), 0);
    EXPECT_NEAR(f.eng->realtime(), 3.0, 1e-9);
    EXPECT_EQ(f.eng->time(), 0.0);
    f.eng->setTimeScale(1);
    // The wait begun before the pause has its whole second left, so 62 frames bring exactly one
    // tick.
    f.frames(62);
    EXPECT_EQ(countOf(f.events, "tick:zero"), 1);
}

TEST(Engine, PostedEventsRunOnTheMainThreadAtTheStartOfTheNextFrame) {
    Fixture f({{0, sceneWithProbe("zero")}});
    ASSERT_TRUE(f.eng->enterScene(0));
    int delivered = 0;
    std::thread t([&] { f.eng->post([&] { ++delivered; }); });
    // Joining first means that the event has been posted, and that the counter is read with no
    // other thread running. It must still be 0, as posting only queues the call.
    t.join();
    EXPECT_EQ(delivered, 0);
    f.frames(1);
    EXPECT_EQ(delivered, 1);
}

TEST(Scene, ClicksAndTapsReachOnlyVisiblePressableButtons) {
    Fixture f({{0, sceneWithProbe("zero")}});
    ASSERT_TRUE(f.eng->enterScene(0));
    auto* s = f.eng->scene();
    EXPECT_TRUE(s->click("btn"));
    // The button covers 10 to 110 across and 10 to 60 down, so (50, 30) hits it and (500, 500)
    // misses.
    EXPECT_TRUE(s->tap(50, 30));
    EXPECT_FALSE(s->tap(500, 500));
    s->find("btn")->interactable = false;
    EXPECT_FALSE(s->click("btn"));
    s->find("btn")->interactable = true;
    s->find("root")->setActive(false);  // a hidden parent hides its children
    EXPECT_FALSE(s->find("btn")->visible());
    EXPECT_FALSE(s->click("btn"));
    EXPECT_FALSE(s->tap(50, 30));
    // One press from the click and one from the tap; the refused attempts must not have reached
    // the handler.
    EXPECT_EQ(countOf(f.events, "press"), 2);
}

// A panel with a title, a close button and three rows, a notice of its own in the rows' text
// column over the first row, and one over the field that would cover the panel's title.
json noticeScene() {
    // Positions count from the parent. The row notice ends at x 300 in the panel and the buy
    // buttons start at 330, so it can slide down the text column without covering them. The field
    // notice spans y 190 to 270 and the title 208 to 248, so left in place it would hide the
    // title.
    return json::parse(R"({"name": "notices", "objects": [
      {"name": "root", "kind": "panel", "w": 0, "h": 0, "components": [{"type": "Probe"}]},
      {"name": "panel", "kind": "panel", "close": "Probe.press", "x": 20, "y": 200, "w": 500, "h": 420},
      {"name": "title", "kind": "label", "parent": "panel", "x": 20, "y": 8, "w": 360, "h": 40, "text": "Shop"},
      {"name": "ok", "kind": "button", "parent": "panel", "x": 400, "y": 8, "w": 90, "h": 42, "handler": "Probe.press"},
      {"name": "row1", "kind": "panel", "parent": "panel", "x": 10, "y": 60, "w": 480, "h": 100},
      {"name": "buy1", "kind": "button", "parent": "row1", "x": 320, "y": 20, "w": 150, "h": 60, "handler": "Probe.press"},
      {"name": "row2", "kind": "panel", "parent": "panel", "x": 10, "y": 168, "w": 480, "h": 100},
      {"name": "buy2", "kind": "button", "parent": "row2", "x": 320, "y": 20, "w": 150, "h": 60, "handler": "Probe.press"},
      {"name": "row3", "kind": "panel", "parent": "panel", "x": 10, "y": 276, "w": 480, "h": 100},
      {"name": "buy3", "kind": "button", "parent": "row3", "x": 320, "y": 20, "w": 150, "h": 60, "handler": "Probe.press"},
      {"name": "rowNotice", "kind": "panel", "notice": true, "parent": "panel", "x": 20, "y": 54, "w": 280, "h": 60, "active": false},
      {"name": "fieldNotice", "kind": "panel", "notice": true, "x": 40, "y": 190, "w": 460, "h": 80, "active": false}
    ]})");
}

TEST(Scene, NoticesComeOneAtATimeBesideWhatWasPressedAndClearOfThePanelsTitle) {
    Fixture f({{0, noticeScene()}});
    ASSERT_TRUE(f.eng->enterScene(0));
    f.frames(1);
    engine::Scene& s = *f.eng->scene();
    auto rect = [&s](const std::string& n) { return s.layout().rectOf(*s.find(n)); };
    // Rectangles that merely touch count as clear.
    auto clear = [](engine::Rect a, engine::Rect b) {
        return a.y + a.h <= b.y || b.y + b.h <= a.y || a.x + a.w <= b.x || b.x + b.w <= a.x;
    };
    engine::Object& row = *s.find("rowNotice");
    engine::Object& field = *s.find("fieldNotice");
    for (int i = 1; i <= 3; ++i) {
        std::string buy = "buy" + std::to_string(i), inRow = "row" + std::to_string(i);
        // Hiding the notice and running a frame makes each pass show it anew, so its place has to
        // be worked out again for the button pressed in that pass.
        row.setActive(false);
        f.frames(1);
        // The press has to come before the notice is shown, since the notice is placed by what was
        // pressed last.
        ASSERT_TRUE(s.click(buy));
        row.setActive(true);
        f.frames(1);  // placed before the frame is drawn
        engine::Rect n = rect("rowNotice"), r = rect(inRow);
        // The notice is 60 high and a row 100, so it fits inside the row. Its written position
        // starts at 54, above the first row's 60, so even the first press has to move it.
        EXPECT_TRUE(n.y >= r.y && n.y + n.h <= r.y + r.h) << "beside " << buy;
        for (const char* other : {"title", "ok", "buy1", "buy2", "buy3"})
            EXPECT_TRUE(clear(n, rect(other))) << buy << " pressed, over " << other;
    }
    // A wide notice over the field, shown while the panel is open, keeps off its title and close
    // button and off the control pressed, and replaces the notice showing.
    field.setActive(true);
    // Showing the second notice hides nothing by itself here; the checks on both follow a frame.
    f.frames(1);
    EXPECT_FALSE(row.activeSelf) << "replaced";
    // buy3 is the button the loop pressed last. The other buy buttons are not checked, as a notice
    // this wide may have to lie over them.
    for (const char* other : {"title", "ok", "buy3"})
        EXPECT_TRUE(clear(rect("fieldNotice"), rect(other))) << other;
    // The one shown last stays, whichever showed first.
    row.setActive(true);
    // Both notices were shown once before, so this tells the latest shown apart from the first in
    // the scene or the first shown.
    f.frames(1);
    EXPECT_TRUE(row.activeSelf);
    EXPECT_FALSE(field.activeSelf);
}

TEST(Scene, SpawnedCopiesMoveWithTheirVelocityAndCanBeDestroyed) {
    json doc = sceneWithProbe("zero");
    doc["objects"].push_back(
        json::parse(R"({"name": "eggTemplate", "kind": "template", "art": "egg.svg"})"));
    Fixture f({{0, doc}});
    ASSERT_TRUE(f.eng->enterScene(0));
    auto* s = f.eng->scene();
    engine::Object* egg = s->spawn(*s->find("eggTemplate"), {1, 5}, 0);
    egg->velocity = {0, -2};
    // One second at -2 a second takes the copy from y 5 to 3. The tolerance allows for the
    // rounding of 61 float steps.
    f.frames(61);
    EXPECT_NEAR(egg->y, 3.0f, 1e-3);
    EXPECT_EQ(egg->art, "egg.svg");
    EXPECT_EQ(s->cloneCount(), 1u);
    s->destroy(egg);
    // Destroying only marks the copy; it is gone from the scene after the next frame.
    f.frames(1);
    EXPECT_EQ(s->cloneCount(), 0u);
    EXPECT_NE(s->find("eggTemplate"), nullptr);  // the template itself stays
}

// What goes is only what was destroyed: with its children, its components and its place in its
// parent and in the names, wherever it lies among the scene's objects.
TEST(Scene, ADestroyedObjectGoesWithItsChildrenAndComponentsAndNothingElse) {
    // The scene gets a template to copy and a box with a child label and a Probe that logs its
    // updates, so that one removal touches objects, components, names and the parent's list.
    json doc = sceneWithProbe("zero");
    doc["objects"].push_back(
        json::parse(R"({"name": "hatch", "kind": "template", "components": [{"type": "Probe"}]})"));
    doc["objects"].push_back(json::parse(R"({"name": "box", "kind": "panel", "parent": "root",
        "components": [{"type": "Probe", "logUpdates": true}]})"));
    doc["objects"].push_back(
        json::parse(R"({"name": "boxLabel", "kind": "label", "parent": "box"})"));
    Fixture f({{0, doc}});
    ASSERT_TRUE(f.eng->enterScene(0));
    auto* s = f.eng->scene();
    engine::Object* first = s->spawn(*s->find("hatch"), {0, 0}, 0);
    engine::Object* second = s->spawn(*s->find("hatch"), {0, 0}, 0);
    f.frames(1);
    // Counted after both copies exist and a frame has run, so the differences below come from the
    // destroy calls alone.
    const size_t objects = s->objects().size(), components = s->components().size();
    engine::Object* root = s->find("root");
    const size_t rootChildren = root->children.size();

    EXPECT_EQ(countOf(f.events, "update:box"), 1);
    s->destroy(s->find("box"));
    s->destroy(first);
    // Read after the destroy calls but before the frame, so the change checked below has to come
    // from the removal itself.
    const uint64_t tree = s->treeVersion();
    f.frames(1);
    EXPECT_EQ(countOf(f.events, "update:box"), 1);  // not called in the frame it goes
    EXPECT_EQ(s->find("box"), nullptr);
    EXPECT_EQ(s->find("boxLabel"), nullptr);
    // The root loses one child, the box; the label hung from the box, not from the root.
    EXPECT_EQ(root->children.size(), rootChildren - 1);
    // Three objects go: the box, its label and the first copy.
    EXPECT_EQ(s->objects().size(), objects - 3);
    EXPECT_EQ(s->components().size(), components - 2);  // the box's and the first copy's
    EXPECT_EQ(s->cloneCount(), 1u);
    EXPECT_NE(s->treeVersion(), tree);
    for (const auto& o : s->objects()) EXPECT_FALSE(o->destroyed) << o->name;
    for (const auto& c : s->components()) EXPECT_FALSE(c->object->destroyed) << c->type;

    // The second copy was spawned last, so its Probe should still be at the end of the list after
    // the removals before it.
    auto* probe = dynamic_cast<enginetest::Probe*>(s->components().back().get());
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->object, second);
    // The copy has been updated before, so the check compares against the count so far.
    int updates = probe->updates;
    f.frames(2);
    EXPECT_EQ(probe->updates, updates + 2);  // the copy left keeps its frame hook
    s->destroy(second);
    f.frames(1);
    EXPECT_EQ(s->cloneCount(), 0u);
    // The two components removed earlier plus that of the second copy.
    EXPECT_EQ(s->components().size(), components - 3);
}

TEST(SceneCheck, ReportsEveryProblemByNameAndDoesNotStart) {
    // The objects carry one kind of mistake or another, from a missing label to a world anchor
    // with nothing to follow. They share one document to show that checking goes on after the
    // first problem.
    json doc = json::parse(R"({"name": "bad", "objects": [
        {"name": "a", "kind": "panel", "components": [{"type": "Probe", "needs": "missingLabel"}]},
        {"name": "a", "kind": "panel"},
        {"name": "b", "kind": "gizmo"},
        {"name": "c", "kind": "button", "handler": "Nobody.home"},
        {"name": "d", "kind": "label", "parent": "ghost"},
        {"name": "e", "kind": "panel", "components": [{"type": "Unknown"}]},
        {"name": "f", "kind": "panel", "anchor": "sideways"},
        {"name": "g", "kind": "button", "anchor": "world", "follow": "nowhere"},
        {"name": "h", "kind": "button", "anchor": "world"},
        {"name": "i", "kind": "panel", "close": "Nobody.closes"}]})");
    Fixture f({{0, doc}});
    EXPECT_FALSE(f.eng->enterScene(0));
    // A scene that fails its check is not kept, so no half-built one can be reached.
    EXPECT_EQ(f.eng->scene(), nullptr);
    std::string all;
    // The lines are joined because the test does not care which line, or in what order, names a
    // problem.
    for (auto& l : f.log) all += l + "\n";
    for (const char* name : {"missingLabel", "'a' is used twice", "gizmo", "Nobody.home", "ghost",
                             "Unknown", "anchor 'sideways'", "follows 'nowhere'",
                             "'h' is anchored to the world", "Nobody.closes"})
        EXPECT_NE(all.find(name), std::string::npos) << name << " not reported in:\n" << all;
}

TEST(SceneCheck, IncludedFilesAreMergedIn) {
    Fixture f({{0, sceneWithProbe("zero")}});
    // The included file lies beside the scene file and is named without a folder.
    std::ofstream(f.dir / "extra.json")
        << R"({"objects": [{"name": "more", "kind": "label", "parent": "root"}]})";
    json doc = sceneWithProbe("zero");
    doc["include"] = {"extra.json"};
    // The fixture has already written this file and built its engine. Replacing it now still works
    // because the scene is read when it is entered.
    std::ofstream(f.dir / "scene0.json") << doc.dump();
    ASSERT_TRUE(f.eng->enterScene(0));
    ASSERT_NE(f.eng->scene()->find("more"), nullptr);
    // The parent named in the included file is an object of the including scene, so names are
    // resolved after merging.
    EXPECT_EQ(f.eng->scene()->find("more")->parent, f.eng->scene()->find("root"));
}

}  // namespace
