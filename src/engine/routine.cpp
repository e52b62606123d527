/*
 * Runs coroutines over game time. start() takes the handle out of a Routine and resumes it up to
 * its first wait; the awaiters record in the promise what it waits for and the frame it suspended
 * in, and tick() later resumes those that are due. nextWake_ and frameWaiter_ sum up the pending
 * waits, so an idle frame returns early. While ticking_ is set, entries are only marked or
 * emptied; the erasing waits until the loop is over.
 */
#include "engine/routine.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {
// A wait that should end "at" a frame boundary must not miss it by rounding of the frame sum.
constexpr double kTimeSlack = 1e-6;
}  // namespace

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    double now = p.scheduler ? p.scheduler->now() : 0.0;
    // A wait of 0.5 begun at 2.0 wakes at 2.5; with the slack, tick() already accepts a frame at
    // 2.4999995.
    p.wakeAt = now + seconds;
    p.waitsForTime = true;
    p.suspendedFrame = p.scheduler ? p.scheduler->frame() : 0;
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.waitsForTime = false;
    p.suspendedFrame = p.scheduler ? p.scheduler->frame() : 0;
}

Scheduler::~Scheduler() {
    for (auto& e : entries_) {
        if (e->handle) e->handle.destroy();
    }
}

RoutineId Scheduler::start(Routine routine, std::string name) {
    // The entry owns the coroutine from here on; without the release, the parameter's destructor
    // would destroy it as well.
    Routine::Handle h = routine.release();
    if (!h) return 0;
    h.promise().scheduler = this;
    auto entry = std::make_unique<Entry>(Entry{nextId_++, h, std::move(name)});
    // The entry lives on the heap, so this reference holds even if the resumed routine starts
    // another and entries_ grows.
    Entry& e = *entry;
    entries_.push_back(std::move(entry));
    RoutineId id = e.id;
    if (!resume(e))
        finish(e);
    else
        noteWait(e);
    return id;
}

void Scheduler::noteWait(const Entry& e) {
    const auto& p = e.handle.promise();
    // A wait that is not a number ends at the next frame, as it always did.
    if (!p.waitsForTime || std::isnan(p.wakeAt))
        frameWaiter_ = true;
    else
        nextWake_ = std::min(nextWake_, p.wakeAt);
}

bool Scheduler::resume(Entry& e) {
    e.handle.resume();
    auto& p = e.handle.promise();
    if (p.error) {
        try {
            std::rethrow_exception(p.error);
        } catch (const std::exception& ex) {
            if (log_) log_("routine " + e.name + " failed: " + ex.what());
        } catch (...) {
            if (log_) log_("routine " + e.name + " failed with an unknown error");
        }
        return false;
    }
    return !e.handle.done();
}

void Scheduler::finish(Entry& e) {
    if (e.handle) e.handle.destroy();
    e.handle = {};
    if (!ticking_) {
        std::erase_if(entries_, [](const auto& x) { return !x->handle; });
    }
}

void Scheduler::stop(RoutineId id) {
    for (auto& e : entries_) {
        if (e->id == id) e->cancelled = true;
    }
    if (!ticking_)
        std::erase_if(entries_, [](const auto& x) {
            if (x->cancelled && x->handle) x->handle.destroy(), x->handle = {};
            return !x->handle;
        });
}

void Scheduler::stopAll() {
    for (auto& e : entries_) e->cancelled = true;
    // Ids begin at 1, so 0 matches no entry and the call just sweeps out the cancelled ones.
    if (!ticking_) stop(0);
}

void Scheduler::tick(double gameTime, uint64_t frame) {
    now_ = gameTime;
    frame_ = frame;
    if (!frameWaiter_ && gameTime + kTimeSlack < nextWake_) return;
    // Reset before the loop, since routines started inside it note their waits here too.
    nextWake_ = std::numeric_limits<double>::infinity();
    frameWaiter_ = false;
    ticking_ = true;
    // Routines started during this tick are appended and wait for a later frame.
    size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& e = *entries_[i];
        if (!e.handle || e.cancelled) continue;
        auto& p = e.handle.promise();
        // A routine that suspended in this same frame is passed over, even after a wait of zero
        // seconds.
        if (p.suspendedFrame >= frame || (p.waitsForTime && gameTime + kTimeSlack < p.wakeAt)) {
            noteWait(e);
            continue;
        }
        if (!resume(e)) {
            // The emptied entry keeps its place, so the indexes of the loop stay valid.
            e.handle.destroy();
            e.handle = {};
        } else {
            noteWait(e);
        }
    }
    ticking_ = false;
    std::erase_if(entries_, [](const auto& x) {
        if (x->cancelled && x->handle) x->handle.destroy(), x->handle = {};
        return !x->handle;
    });
}

size_t Scheduler::running() const {
    // During a tick the list may still hold ended or cancelled entries, so both are left out.
    return std::count_if(entries_.begin(), entries_.end(),
                         [](const auto& e) { return e->handle && !e->cancelled; });
}

bool Scheduler::isRunning(RoutineId id) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [id](const auto& e) { return e->id == id && e->handle && !e->cancelled; });
}

}  // namespace engine
