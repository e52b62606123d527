#pragma once
// The cloud save and game services: the cloud is one document in a store (a folder or a WebDAV
// server), merged variable by variable with the newest write winning. The service keeps its own
// copy on the device, so the variables survive a restart before any load. Nothing the game asks
// for is awaited: the store's work runs on a worker thread and every result comes back on the
// main thread through the poster. While the device is offline, nothing reaches the store.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/cloud_document.h"
#include "platform/cloud_store.h"

namespace platform {

struct CloudInitOptions {
    bool cloudSaving = true;
    bool autoSignIn = true;
    bool autoLoad = true;  // the initialisation also loads the cloud document
};

class CloudService {
public:
    using Poster = std::function<void(std::function<void()>)>;
    struct Config {
        std::string cloudDir;             // the folder of the cloud document
        std::string localPath;            // the device's own copy
        std::function<double()> utcNow;   // seconds since 1970: the time stamped on each write
        std::function<bool()> reachable;  // the device's network test
        Poster post;                      // runs a callback on the main thread later
        std::function<void(const std::string&)> log;
        // Game rules over a whole document read from outside: why it is refused, or "". Runs on
        // the worker thread.
        std::function<std::string(const CloudDocument&)> vet;
        std::unique_ptr<CloudStore> store;  // where the document lives; none: cloudDir
    };
    // A stamp after this (the year 10000) counts as never set: no clock can have made it.
    static constexpr int64_t kLatestStampMs = 253'402'300'800'000LL;
    static constexpr const char* kDocumentName = "eggfarm-cloud.json";
    // How long quit and pause wait for the save under way.
    static constexpr double kFlushSeconds = 5.0;

    struct SaveResult {
        bool reachedCloud = false;  // the document in the store holds the save
        CloudProblem problem = CloudProblem::None;
    };
    using SaveDone = std::function<void(const SaveResult&)>;
    // Counted by the worker (the concurrent test's figures).
    struct Stats {
        int passes = 0, writes = 0, conflicts = 0, healed = 0, failures = 0;
        int locked = 0;  // passes that locked the document because its version could not guard
    };

    explicit CloudService(Config config);
    ~CloudService();
    CloudService(const CloudService&) = delete;
    CloudService& operator=(const CloudService&) = delete;

    // ---- Set-up (main thread, before the first frame) ----
    void declare(const std::string& key, CloudValue defaultValue);
    // Reads the device's copy; a refused copy is set aside and the defaults stay.
    void openLocalCopy();
    // Finishes the queued work (the saves within kFlushSeconds, the rest abandoned) and stops
    // every later callback.
    void shutdown();

    // ---- Initialisation ----
    // The completion event reaches every subscriber once per completed initialisation.
    void subscribeInitializeComplete(const void* owner, std::function<void()> fn);
    void unsubscribeInitializeComplete(const void* owner);
    // Harmless when called again; offline it fails at once, without an event.
    void initialize(CloudInitOptions options);
    // Signed in: a completed initialisation and the network still there.
    bool isInitialized() const;
    int completedInitializations() const { return initCount_; }

    // ---- Storage ----
    void load();  // merges the cloud document into the variables
    // Writes the device's copy; signed in (or signing in), merges it into the cloud document too.
    // done runs on the main thread once the pass has ended. Saves that wait are joined into one.
    void save(SaveDone done = {});
    // Quit and pause: waits at most that long for the queued work; the save still waiting is the
    // final one (it locks the document where the store can). True when nothing is left.
    bool flush(double seconds = kFlushSeconds);
    // What the last pass ran into; None once one succeeds.
    CloudProblem problem() const { return problem_; }
    Stats stats() const;
    std::string where() const { return store_->where(); }

    // ---- Variables: in memory and immediate ----
    int32_t getInt(const std::string& key) const;
    float getFloat(const std::string& key) const;
    std::string getString(const std::string& key) const;
    void setInt(const std::string& key, int32_t v) { set(key, v); }
    void setFloat(const std::string& key, float v) { set(key, v); }
    void setString(const std::string& key, const std::string& v) { set(key, v); }
    // Every declared variable with its current value, and any other the document held.
    std::map<std::string, CloudValue> variables() const;
    // A string as the store last held it (read there, or written by a save that reached it; at
    // start, the device's copy): what the player may be told is saved. "0" when none.
    std::string savedString(const std::string& key) const;
    // Moves whenever a variable or its saved text may have changed: per-frame readers read
    // again only after it moved.
    uint64_t version() const { return version_; }

    // ---- Achievements and leaderboards, by the game service's ID ----
    bool isUnlocked(const std::string& achievementId) const;
    void unlock(const std::string& achievementId);
    void submitScore(const std::string& leaderboardId, int64_t score);
    int64_t bestScore(const std::string& leaderboardId) const;
    // Every score submitted, kept or not (the leaderboard sees each one).
    int submissions() const { return submissions_; }

    // True while file work is queued or running (the headless driver settles on it).
    bool busy() const { return pending_ > 0; }

private:
    using Job = std::function<void()>;
    using TypeMap = std::map<std::string, CloudType>;

    void set(const std::string& key, CloudValue v);
    const CloudValue* current(const std::string& key, CloudType type) const;
    bool online() const;
    void enqueue(Job job);
    void later(std::function<void()> fn);  // from the worker to the main thread
    void workerLoop();
    void log(const std::string& line) const;
    int64_t nowMs() const;
    int64_t nextStamp();

    // Worker side: each works on copies only.
    struct CloudRead {
        bool ok = false;  // false: missing, unreadable or refused
        CloudDocument doc;
        CloudProblem problem = CloudProblem::None;
    };
    struct SaveRequest {
        CloudDocument snapshot;
        bool signedIn = false;    // signed in when the save was asked for
        bool initQueued = false;  // or a sign-in was on its way
        std::vector<SaveDone> done;
        std::set<std::string> unsent;  // the snapshot's variables set here and not yet in the cloud
    };
    struct PassResult {
        bool reached = false;
        CloudProblem problem = CloudProblem::None;
        std::string error;
        CloudDocument merged;
    };
    ParsedDocument parseChecked(const std::string& text, const TypeMap& types) const;
    CloudRead readCloud(const TypeMap& types);
    void writeLocal(const CloudDocument& doc) const;
    void runInit(bool autoLoad, const TypeMap& types);
    void runLoad(const TypeMap& types);
    void runSave(const TypeMap& types);
    // Gives the values of `unsent` in `ours` that another device's write in `theirs` would
    // otherwise outrank the stamp `after`; true when one moved.
    static bool rebaseUnsent(CloudDocument& ours, const CloudDocument& theirs,
                             const std::set<std::string>& unsent, int64_t after);
    void forgetDelivered(const CloudDocument& cloud);
    PassResult savePass(const CloudDocument& snapshot, const std::set<std::string>& unsent,
                        const TypeMap& types, bool finalSave);
    bool backOff(int attempt);
    void report(CloudProblem problem, const std::string& error);
    void countHealed(const CloudDocument& cloud);

    // Main side
    void finishInit(bool ok, CloudRead read);
    void mergeIn(const CloudDocument& doc);

    Config config_;
    std::unique_ptr<CloudStore> store_;
    std::map<std::string, CloudValue> defaults_;
    std::shared_ptr<const TypeMap> types_ = std::make_shared<TypeMap>();
    CloudDocument doc_;
    CloudDocument saved_;  // as the store last held it
    // Variables set on this device that the cloud does not hold yet (see rebaseUnsent).
    std::set<std::string> unsent_;
    uint64_t version_ = 0;
    int64_t newestSeenMs_ = 0;  // the latest stamp believed, of our writes and of what came in
    mutable bool initialized_ = false;
    int initCount_ = 0;
    int submissions_ = 0;
    int initsInFlight_ = 0;
    CloudProblem problem_ = CloudProblem::None;
    std::vector<std::pair<const void*, std::function<void()>>> subscribers_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // callbacks check it on delivery
    const std::weak_ptr<int> token_{alive_};

    std::atomic<int> pending_{0};
    std::mutex queueMutex_;
    std::condition_variable queueCv_;
    std::deque<Job> queue_;
    std::optional<SaveRequest> waitingSave_;  // joined by every save asked for before it runs
    std::atomic<bool> finalSave_{false};
    bool flushGaveUp_ = false;
    bool stopping_ = false;
    bool stopped_ = false;
    // Worker only
    bool workerSignedIn_ = false;
    CloudProblem lastLogged_ = CloudProblem::None;
    std::string lastLoggedError_;
    CloudDocument lastWritten_;  // what our last write held: a later read lacking it lost a race
    std::minstd_rand jitter_{std::random_device{}()};
    mutable std::mutex statsMutex_;
    Stats stats_;
    std::thread worker_;
};

}  // namespace platform
