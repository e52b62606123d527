#pragma once
// Timed routines: C++20 coroutines resumed by their scene's scheduler between frames.
// Discipline (GCC 12 coroutine bugs): routines are member functions of their component,
// take parameters by value, never capturing lambdas; a co_await stands in its own statement.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "compat/coroutine.h"

namespace engine {

class Scheduler;

class Routine {
public:
    struct promise_type {
        Scheduler* scheduler = nullptr;
        double wakeAt = 0.0;          // game time at which a wait ends
        uint64_t suspendedFrame = 0;  // frame in which the routine last suspended
        bool waitsForTime = false;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(compat::coroutine_handle<promise_type>::from_promise(*this));
        }
        compat::suspend_always initial_suspend() noexcept { return {}; }
        compat::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = compat::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    Handle release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

private:
    Handle handle_;
};

// co_await wait(s): resumes on the first later frame at which s seconds of game time have passed.
struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
// co_await next_frame(): resumes on the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
inline WaitSeconds wait(double seconds) {
    return WaitSeconds{seconds};
}
inline NextFrame next_frame() {
    return NextFrame{};
}

using RoutineId = uint64_t;

// Owns and resumes the routines of one scene. Destroying it destroys every routine unresumed.
class Scheduler {
public:
    using Logger = std::function<void(const std::string&)>;
    explicit Scheduler(Logger log = {}) : log_(std::move(log)) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Runs the routine at once up to its first wait; returns an id for stop().
    RoutineId start(Routine routine, std::string name);
    void stop(RoutineId id);
    void stopAll();
    // Resumes every routine that is due at this frame's sampled game time.
    void tick(double gameTime, uint64_t frame);
    // Sets the clock that routines started outside tick() (handlers, start hooks) measure from.
    void setClock(double gameTime, uint64_t frame) {
        now_ = gameTime;
        frame_ = frame;
    }

    size_t running() const;
    bool isRunning(RoutineId id) const;
    double now() const { return now_; }
    uint64_t frame() const { return frame_; }

private:
    struct Entry {
        RoutineId id;
        Routine::Handle handle;
        std::string name;
        bool cancelled = false;
    };
    bool resume(Entry& e);  // returns false when the routine has ended
    void finish(Entry& e);
    void noteWait(const Entry& e);

    std::vector<std::unique_ptr<Entry>> entries_;
    Logger log_;
    RoutineId nextId_ = 1;
    double now_ = 0.0;
    uint64_t frame_ = 0;
    bool ticking_ = false;
    // The earliest wake of the routines waiting for time, and whether one waits for a frame:
    // a frame before both has nothing to resume and walks no routine.
    double nextWake_ = 0.0;
    bool frameWaiter_ = false;
};

}  // namespace engine
