#include "engine/routine.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using engine::Routine;
using engine::Scheduler;

// Drives a scheduler like the engine does: frame numbers and a game clock.
struct Clock {
    Scheduler sched{[this](const std::string& l) { log.push_back(l); }};
    std::vector<std::string> log;
    double time = 0;
    uint64_t frame = 0;
    void step(double dt) {
        ++frame;
        time += dt;
        sched.tick(time, frame);
    }
    void run(double seconds, double dt = 1.0 / 61) {
        double end = time + seconds;
        while (time + 1e-9 < end) step(dt);
    }
};

struct Recorder {
    std::vector<std::string> events;
    Clock* clock = nullptr;
    bool guard = false;

    Routine waits(double a, double b) {
        events.push_back("start");
        co_await engine::wait(a);
        events.push_back("a@" + std::to_string(clock->time));
        co_await engine::wait(b);
        events.push_back("b");
    }
    Routine guarded() {
        if (guard) co_return;
        guard = true;
        events.push_back("guarded");
        co_await engine::wait(1);
        guard = false;
    }
    Routine frames(int n) {
        for (int i = 0; i < n; ++i) {
            events.push_back("f" + std::to_string(clock->frame));
            co_await engine::next_frame();
        }
    }
    Routine throws() {
        co_await engine::next_frame();
        throw std::runtime_error("boom");
    }
    Routine forever() {
        for (;;) {
            co_await engine::wait(1);
            events.push_back("tick");
        }
    }
};

TEST(Routine, RunsSynchronouslyToItsFirstWait) {
    Clock c;
    Recorder r;
    r.clock = &c;
    c.sched.start(r.waits(1, 1), "waits");
    ASSERT_EQ(r.events, std::vector<std::string>{"start"});
    // The guard is tested and set in the same step, so a second start in the same frame is refused.
    c.sched.start(r.guarded(), "g1");
    c.sched.start(r.guarded(), "g2");
    EXPECT_EQ(std::count(r.events.begin(), r.events.end(), "guarded"), 1);
}

TEST(Routine, WaitEndsOnTheFirstFrameThatReachesIt) {
    Clock c;
    Recorder r;
    r.clock = &c;
    c.sched.start(r.waits(10, 5), "waits");
    for (int i = 0; i < 609; ++i) c.step(1.0 / 61);
    EXPECT_EQ(r.events.size(), 1u);
    // 610 frames of 1/61 s sum to 10 s give or take rounding; the wait must not slip a frame.
    c.step(1.0 / 61);
    ASSERT_EQ(r.events.size(), 2u);
    c.run(5);
    EXPECT_EQ(r.events.back(), "b");
    EXPECT_EQ(c.sched.running(), 0u);
}

// Frames before every wait ends walk no routine; a routine started in between with a shorter
// wait, or waiting for the next frame, still resumes on time.
TEST(Routine, ARoutineStartedBetweenFramesIsNotHeldByTheLongerWaits) {
    Clock c;
    Recorder r;
    r.clock = &c;
    c.sched.start(r.forever(), "forever");
    c.run(0.5);
    c.sched.start(r.waits(0.2, 10), "short");
    c.run(0.25);
    ASSERT_EQ(r.events.size(), 2u);
    EXPECT_NEAR(std::stod(r.events[1].substr(2)), 0.7, 1.5 / 61);
    c.sched.start(r.frames(2), "frames");
    c.step(1.0 / 61);
    EXPECT_EQ(r.events.back(), "f" + std::to_string(c.frame));
    c.run(0.5);
    EXPECT_EQ(std::count(r.events.begin(), r.events.end(), "tick"), 1);
}

TEST(Routine, TimeScaleZeroStopsWaitsButNotFrames) {
    Clock c;
    Recorder r;
    r.clock = &c;
    c.sched.start(r.waits(1, 1), "waits");
    c.sched.start(r.frames(3), "frames");
    for (int i = 0; i < 200; ++i) c.step(0);  // game time stands still
    EXPECT_EQ(std::count(r.events.begin(), r.events.end(), "b"), 0);
    EXPECT_EQ(r.events.size(), 4u);  // start, f0, and two more frames
}

TEST(Routine, ATinyWaitResumesOnTheNextFrame) {
    Clock c;
    Recorder r;
    r.clock = &c;
    c.sched.start(r.waits(1e-7, 1e-7), "tiny");
    c.step(1.0 / 61);
    EXPECT_EQ(r.events.size(), 2u);
    c.step(1.0 / 61);
    EXPECT_EQ(r.events.back(), "b");
}

TEST(Routine, AnEscapingExceptionEndsOnlyThatRoutineAndIsLogged) {
    Clock c;
    Recorder r;
    r.clock = &c;
    c.sched.start(r.throws(), "Thrower");
    c.sched.start(r.forever(), "Forever");
    c.run(2.5);
    ASSERT_EQ(c.log.size(), 1u);
    EXPECT_NE(c.log[0].find("Thrower"), std::string::npos);
    EXPECT_NE(c.log[0].find("boom"), std::string::npos);
    EXPECT_EQ(std::count(r.events.begin(), r.events.end(), "tick"), 2);
}

TEST(Routine, StoppedAndDestroyedRoutinesAreNeverResumed) {
    Recorder r;
    {
        Clock c;
        r.clock = &c;
        auto id = c.sched.start(r.forever(), "a");
        c.sched.start(r.forever(), "b");
        c.run(1.01);
        c.sched.stop(id);
        EXPECT_FALSE(c.sched.isRunning(id));
        c.run(1);
        EXPECT_EQ(std::count(r.events.begin(), r.events.end(), "tick"), 3);
    }
    // The scheduler is gone with both frames of its routines; ASan would catch a leak or a
    // use after free here.
    SUCCEED();
}

}  // namespace
