#include "platform/cloud_service.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>

#include "platform/cloud_files.h"
#include "platform/cloud_folder_store.h"

namespace platform {

namespace fs = std::filesystem;
using cloud_files::ReadStatus;

namespace {

constexpr int kMaxAttempts = 6;      // reads and writes of one save pass, when others write too
constexpr int kBackOffBaseMs = 150;  // doubled at every attempt, with as much again at random

}  // namespace

const char* problemName(CloudProblem p) {
    switch (p) {
        case CloudProblem::None:
            return "none";
        case CloudProblem::Unreachable:
            return "unreachable";
        case CloudProblem::WrongPassword:
            return "wrong password";
        case CloudProblem::CertificateRefused:
            return "certificate refused";
        case CloudProblem::DocumentRefused:
            return "document refused";
        case CloudProblem::ServerRefused:
            return "refused";
        case CloudProblem::Busy:
            return "locked";
    }
    return "?";
}

CloudService::CloudService(Config config) : config_(std::move(config)) {
    store_ = std::move(config_.store);
    if (!store_) store_ = std::make_unique<FolderStore>(config_.cloudDir, kDocumentName);
    worker_ = std::thread(&CloudService::workerLoop, this);
}

CloudService::~CloudService() {
    shutdown();
}

void CloudService::shutdown() {
    {
        std::lock_guard lock(queueMutex_);
        if (stopped_) return;
        stopping_ = true;
    }
    queueCv_.notify_all();
    // The saves still queued get their time (unless a flush just gave up on them); whatever is
    // left then (a server that does not answer) is given up, so that closing never hangs.
    if (!flushGaveUp_) flush();
    store_->abandon();
    if (worker_.joinable()) worker_.join();
    stopped_ = true;
    alive_.reset();
}

bool CloudService::flush(double seconds) {
    finalSave_ = true;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (pending_ > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    finalSave_ = false;
    flushGaveUp_ = pending_ > 0;
    return !flushGaveUp_;
}

CloudService::Stats CloudService::stats() const {
    std::lock_guard lock(statsMutex_);
    return stats_;
}

// ---------------------------------------------------------------- set-up

void CloudService::declare(const std::string& key, CloudValue defaultValue) {
    auto types = std::make_shared<TypeMap>(*types_);
    (*types)[key] = typeOf(defaultValue);
    types_ = std::move(types);
    defaults_[key] = std::move(defaultValue);
}

void CloudService::openLocalCopy() {
    // Runs once at start-up, before the first frame, so that the first frame already sees the
    // variables of the last run.
    if (int n = cloud_files::removeStaleTemporaries(config_.localPath))
        log("cloud: removed " + std::to_string(n) + " unfinished write(s) of the device's copy");
    auto read = cloud_files::readBounded(config_.localPath, cloud_limits::kMaxDocumentBytes);
    if (read.status == ReadStatus::Missing) return;
    ParsedDocument parsed;
    if (read.status == ReadStatus::Ok) parsed = parseChecked(read.text, *types_);
    if (parsed.ok) {
        mergeNewest(doc_, parsed.doc);
        saved_ = doc_;
        ++version_;
        newestSeenMs_ = std::max(newestSeenMs_, newestStamp(doc_));
        return;
    }
    std::string why = read.status == ReadStatus::Ok ? parsed.error : read.error;
    std::string aside = cloud_files::setAside(config_.localPath);
    log("cloud: the device's copy " + config_.localPath + " is refused (" + why +
        "); starting from the defaults" + (aside.empty() ? "" : ", the file is kept as " + aside));
}

// ---------------------------------------------------------------- initialisation

void CloudService::subscribeInitializeComplete(const void* owner, std::function<void()> fn) {
    for (auto& [o, f] : subscribers_)
        if (o == owner) {
            f = std::move(fn);
            return;
        }
    subscribers_.emplace_back(owner, std::move(fn));
}

void CloudService::unsubscribeInitializeComplete(const void* owner) {
    std::erase_if(subscribers_, [owner](const auto& s) { return s.first == owner; });
}

void CloudService::initialize(CloudInitOptions options) {
    if (!config_.reachable()) {
        initialized_ = false;
        log("cloud: no network, not signed in");
        return;
    }
    ++initsInFlight_;
    enqueue([this, autoLoad = options.autoLoad, types = types_] { runInit(autoLoad, *types); });
}

bool CloudService::isInitialized() const {
    if (initialized_ && !config_.reachable()) initialized_ = false;  // losing the network signs out
    return initialized_;
}

bool CloudService::online() const {
    return isInitialized();
}

void CloudService::finishInit(bool ok, CloudRead read) {
    --initsInFlight_;
    if (read.problem != CloudProblem::None || ok) problem_ = read.problem;
    if (!ok) {
        initialized_ = false;
        return;
    }
    initialized_ = true;
    ++initCount_;
    if (read.ok) {
        saved_ = read.doc;
        mergeIn(read.doc);
    }
    // A subscriber may unsubscribe (or subscribe) while it runs: call a copy of the list.
    auto subscribers = subscribers_;
    for (auto& [owner, fn] : subscribers) fn();
}

// ---------------------------------------------------------------- storage

void CloudService::load() {
    if (!online()) return;
    enqueue([this, types = types_] { runLoad(*types); });
}

void CloudService::save(SaveDone done) {
    bool signedIn = online();
    bool initQueued = initsInFlight_ > 0 && config_.reachable();
    {
        std::lock_guard lock(queueMutex_);
        if (!stopping_ && waitingSave_) {
            // Not started yet: it takes this newer snapshot, which holds everything it had.
            waitingSave_->snapshot = doc_;
            waitingSave_->signedIn = waitingSave_->signedIn || signedIn;
            waitingSave_->initQueued = waitingSave_->initQueued || initQueued;
            waitingSave_->unsent.insert(unsent_.begin(), unsent_.end());
            if (done) waitingSave_->done.push_back(std::move(done));
            return;
        }
        if (!stopping_) {
            waitingSave_ = SaveRequest{doc_, signedIn, initQueued, {}, unsent_};
            if (done) waitingSave_->done.push_back(std::move(done));
        }
    }
    enqueue([this, types = types_] { runSave(*types); });
}

void CloudService::mergeIn(const CloudDocument& doc) {
    ++version_;  // saved_ came in with doc, too
    newestSeenMs_ = std::max(newestSeenMs_, newestStamp(doc));
    int64_t after = std::min(std::max(nowMs(), newestSeenMs_ + 1), kLatestStampMs);
    if (rebaseUnsent(doc_, doc, unsent_, after)) newestSeenMs_ = after;
    // The device's copy follows what came in.
    if (mergeNewest(doc_, doc) && !stopped_)
        enqueue([this, snapshot = doc_] { writeLocal(snapshot); });
}

// ---------------------------------------------------------------- variables

const CloudValue* CloudService::current(const std::string& key, CloudType type) const {
    if (auto it = doc_.variables.find(key); it != doc_.variables.end())
        return typeOf(it->second.value) == type ? &it->second.value : nullptr;
    if (auto it = defaults_.find(key); it != defaults_.end())
        return typeOf(it->second) == type ? &it->second : nullptr;
    return nullptr;
}

int32_t CloudService::getInt(const std::string& key) const {
    auto* v = current(key, CloudType::Int);
    return v ? std::get<int32_t>(*v) : 0;
}

float CloudService::getFloat(const std::string& key) const {
    auto* v = current(key, CloudType::Float);
    return v ? std::get<float>(*v) : 0.0f;
}

std::string CloudService::getString(const std::string& key) const {
    auto* v = current(key, CloudType::String);
    return v ? std::get<std::string>(*v) : "0";
}

void CloudService::set(const std::string& key, CloudValue v) {
    auto declared = defaults_.find(key);
    if (declared == defaults_.end()) {
        log("cloud: '" + key + "' is not a cloud variable; not set");
        return;
    }
    if (typeOf(declared->second) != typeOf(v)) {
        log("cloud: '" + key + "' is a " + typeName(typeOf(declared->second)) + ", not a " +
            typeName(typeOf(v)) + "; not set");
        return;
    }
    if (std::holds_alternative<float>(v) && !std::isfinite(std::get<float>(v))) {
        log("cloud: '" + key + "' cannot hold a non-finite number; not set");
        return;
    }
    // A write that changes nothing keeps its time, so a merge favours real changes.
    auto it = doc_.variables.find(key);
    if (it != doc_.variables.end() && it->second.value == v) return;
    doc_.variables[key] = StampedValue{std::move(v), nextStamp()};
    ++version_;
    unsent_.insert(key);
}

int64_t CloudService::nextStamp() {
    // After every write this device has seen, whatever the clocks say: a device whose clock is
    // a year behind (or ahead) still writes after what it read. The clock (the network's once
    // it answers) only keeps the stamps near real time.
    newestSeenMs_ = std::min(std::max(nowMs(), newestSeenMs_ + 1), kLatestStampMs);
    return newestSeenMs_;
}

std::string CloudService::savedString(const std::string& key) const {
    auto it = saved_.variables.find(key);
    auto* text =
        it == saved_.variables.end() ? nullptr : std::get_if<std::string>(&it->second.value);
    return text ? *text : "0";
}

std::map<std::string, CloudValue> CloudService::variables() const {
    std::map<std::string, CloudValue> out = defaults_;
    for (const auto& [k, s] : doc_.variables) out[k] = s.value;
    return out;
}

// ---------------------------------------------------------------- achievements, leaderboards

bool CloudService::isUnlocked(const std::string& id) const {
    auto it = doc_.achievements.find(id);
    return it != doc_.achievements.end() && it->second;
}

void CloudService::unlock(const std::string& id) {
    if (id.empty() || isUnlocked(id)) return;
    doc_.achievements[id] = true;
    save();
}

void CloudService::submitScore(const std::string& id, int64_t score) {
    if (id.empty() || score < 0) return;
    ++submissions_;
    auto it = doc_.scores.find(id);
    if (it != doc_.scores.end() && it->second >= score) return;
    doc_.scores[id] = score;
    save();
}

int64_t CloudService::bestScore(const std::string& id) const {
    auto it = doc_.scores.find(id);
    return it == doc_.scores.end() ? 0 : it->second;
}

// ---------------------------------------------------------------- worker

void CloudService::enqueue(Job job) {
    {
        std::lock_guard lock(queueMutex_);
        if (stopping_) return;
        queue_.push_back(std::move(job));
        ++pending_;
    }
    queueCv_.notify_one();
}

void CloudService::later(std::function<void()> fn) {
    // A callback still queued on the main thread when the service is gone is dropped.
    config_.post([fn = std::move(fn), token = token_] {
        if (token.lock()) fn();
    });
}

void CloudService::workerLoop() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(queueMutex_);
            queueCv_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) return;  // stopping, and every queued job is done
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        try {
            job();
        } catch (const std::exception& e) {
            // Outside input must never end the process: the job ends, the service goes on.
            log(std::string("cloud: a file job failed: ") + e.what());
        } catch (...) {
            log("cloud: a file job failed");
        }
        --pending_;
    }
}

ParsedDocument CloudService::parseChecked(const std::string& text, const TypeMap& types) const {
    ParsedDocument parsed = parseCloudDocument(text, types);
    if (parsed.ok && config_.vet) {
        if (std::string why = config_.vet(parsed.doc); !why.empty()) {
            parsed.ok = false;
            parsed.doc = {};
            parsed.error = why;
        }
    }
    if (int n = parsed.ok ? distrustStampsAfter(parsed.doc, kLatestStampMs) : 0)
        log("cloud: " + std::to_string(n) +
            " variable(s) carry a time no clock can have made; they count as never set");
    return parsed;
}

CloudService::CloudRead CloudService::readCloud(const TypeMap& types) {
    CloudRead r;
    StoreRead read = store_->read();
    if (!read.ok()) {
        r.problem = read.problem;
        report(read.problem, read.error);
        return r;
    }
    if (!read.found) return r;
    ParsedDocument parsed;
    if (read.unreadable.empty()) parsed = parseChecked(read.text, types);
    if (parsed.ok) {
        r.ok = true;
        r.doc = std::move(parsed.doc);
        return r;
    }
    // Loading never touches the document: the next save sets it aside.
    r.problem = CloudProblem::DocumentRefused;
    log("cloud: the cloud save " + store_->where() + " is refused (" +
        (read.unreadable.empty() ? parsed.error : read.unreadable) + "); local progress is kept");
    return r;
}

void CloudService::writeLocal(const CloudDocument& doc) const {
    std::error_code ec;
    fs::create_directories(fs::path(config_.localPath).parent_path(), ec);
    std::string error;
    if (!cloud_files::writeAtomically(config_.localPath, serializeCloudDocument(doc), error))
        log("cloud: cannot keep the device's copy: " + error);
}

void CloudService::runInit(bool autoLoad, const TypeMap& types) {
    StoreStatus opened = store_->open();
    workerSignedIn_ = opened.ok();
    CloudRead read;
    if (!opened.ok()) {
        read.problem = opened.problem;
        report(opened.problem, opened.error);
    } else if (autoLoad) {
        read = readCloud(types);
    }
    bool ok = opened.ok();
    later([this, ok, read = std::move(read)]() mutable { finishInit(ok, std::move(read)); });
}

void CloudService::runLoad(const TypeMap& types) {
    CloudRead read = readCloud(types);
    later([this, read = std::move(read)] {
        if (read.ok) {
            saved_ = read.doc;
            mergeIn(read.doc);
        }
        problem_ = read.problem;
    });
}

void CloudService::runSave(const TypeMap& types) {
    SaveRequest request;
    {
        std::lock_guard lock(queueMutex_);
        if (!waitingSave_) return;
        request = std::move(*waitingSave_);
        waitingSave_.reset();
    }
    writeLocal(request.snapshot);
    PassResult pass;
    bool reach = request.signedIn || (request.initQueued && workerSignedIn_);
    if (reach) pass = savePass(request.snapshot, request.unsent, types, finalSave_);
    if (reach) report(pass.problem, pass.error);
    SaveResult result{pass.reached, pass.problem};
    later([this, reach, result, merged = std::move(pass.merged), done = std::move(request.done)] {
        if (result.reachedCloud) {
            saved_ = merged;
            mergeIn(merged);
            forgetDelivered(merged);
        }
        if (reach) problem_ = result.problem;
        for (const auto& fn : done) fn(result);
    });
}

CloudService::PassResult CloudService::savePass(const CloudDocument& snapshot,
                                                const std::set<std::string>& unsent,
                                                const TypeMap& types, bool finalSave) {
    PassResult out;
    StoreStatus why;
    auto lock = store_->lock(finalSave, why);
    if (!lock) {
        out.problem = why.problem;
        out.error = why.error + "; the cloud save waits";
        return out;
    }
    {
        std::lock_guard l(statsMutex_);
        ++stats_.passes;
    }
    bool keptRefused = false;  // a refused document that could not be set aside
    for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
        if (attempt > 0 && !lock->exclusive() && !backOff(attempt)) break;
        bool last = attempt == kMaxAttempts - 1;
        StoreRead read = store_->read();
        if (!read.ok()) {
            out.problem = read.problem;
            out.error = read.error;
            return out;
        }
        CloudDocument merged;
        std::string version = read.version;
        bool refused = false;
        if (read.found) {
            ParsedDocument parsed;
            if (read.unreadable.empty()) parsed = parseChecked(read.text, types);
            if (parsed.ok) {
                merged = std::move(parsed.doc);
                countHealed(merged);
            } else {
                std::string aside = store_->setAside(read.version);
                log("cloud: the cloud save " + store_->where() + " is refused (" +
                    (read.unreadable.empty() ? parsed.error : read.unreadable) +
                    "); local progress is kept" +
                    (aside.empty() ? "" : " and the refused file is kept as " + aside));
                if (aside.empty()) {  // changed meanwhile, or it will not move: read again
                    keptRefused = true;
                    continue;
                }
                keptRefused = false;
                refused = true;
                version.clear();
            }
        }
        CloudDocument ours = snapshot;
        rebaseUnsent(ours, merged, unsent, std::min(newestStamp(merged) + 1, kLatestStampMs));
        bool changed = mergeNewest(merged, ours);
        if (read.found && !refused && !changed) {
            out.reached = true;  // it holds everything of ours already
            out.merged = std::move(merged);
            return out;
        }
        if (!read.settled && !refused && !lock->exclusive()) {
            // The version cannot guard a write (a tag weakened by a write a moment ago): lock
            // the document where the store can, else wait for a version that can.
            StoreStatus ignored;
            if (auto strong = store_->lock(true, ignored); strong && strong->exclusive()) {
                lock = std::move(strong);
                std::lock_guard l(statsMutex_);
                ++stats_.locked;
                --attempt;  // read again under the lock; it costs no wait
                continue;
            }
            if (!last) continue;
        }
        StoreWrite w = store_->replace(serializeCloudDocument(merged), version);
        if (w.conflict) {
            std::lock_guard l(statsMutex_);
            ++stats_.conflicts;
            continue;
        }
        if (!w.ok()) {
            out.problem = w.problem;
            out.error = "the cloud save failed: " + w.error;
            return out;
        }
        if (finalSave && !lock->exclusive()) {
            // Without a lock, a write at the same moment may have replaced ours: read it back.
            CloudRead back = readCloud(types);
            CloudDocument check = back.doc;
            if (!back.ok || mergeNewest(check, ours)) continue;
        }
        {
            std::lock_guard l(statsMutex_);
            ++stats_.writes;
        }
        lastWritten_ = ours;
        out.reached = true;
        out.problem = refused ? CloudProblem::DocumentRefused : CloudProblem::None;
        out.merged = std::move(merged);
        return out;
    }
    out.problem = keptRefused ? CloudProblem::DocumentRefused : CloudProblem::Busy;
    out.error = keptRefused ? "the refused cloud save cannot be set aside; it is left as it is"
                            : "the cloud document kept changing under this save; the next one "
                              "tries again";
    return out;
}

bool CloudService::backOff(int attempt) {
    int base = kBackOffBaseMs << (attempt - 1);
    int ms = base + std::uniform_int_distribution<int>(0, base)(jitter_);
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until) {
        if (store_->abandoned()) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

bool CloudService::rebaseUnsent(CloudDocument& ours, const CloudDocument& theirs,
                                const std::set<std::string>& unsent, int64_t after) {
    // A value set here before this device saw another device's write of it is still to be
    // saved, so that save comes after the write it has now seen: it must rank after it, or a
    // device whose clock runs behind loses its newest value to an older one.
    bool moved = false;
    for (const auto& key : unsent) {
        auto mine = ours.variables.find(key);
        auto other = theirs.variables.find(key);
        if (mine == ours.variables.end() || other == theirs.variables.end()) continue;
        if (other->second.setAtMs < mine->second.setAtMs ||
            other->second.value == mine->second.value)
            continue;
        mine->second.setAtMs = std::max(mine->second.setAtMs, after);
        moved = true;
    }
    return moved;
}

void CloudService::forgetDelivered(const CloudDocument& cloud) {
    std::erase_if(unsent_, [&](const std::string& key) {
        auto here = doc_.variables.find(key);
        auto there = cloud.variables.find(key);
        return here != doc_.variables.end() && there != cloud.variables.end() &&
               here->second.value == there->second.value &&
               here->second.setAtMs == there->second.setAtMs;
    });
}

void CloudService::countHealed(const CloudDocument& cloud) {
    // A variable our last write held at a stamp the document has lost: another device's write
    // replaced ours in a race. This pass writes it again.
    int lost = 0;
    for (const auto& [key, ours] : lastWritten_.variables) {
        auto it = cloud.variables.find(key);
        if (it == cloud.variables.end() || it->second.setAtMs < ours.setAtMs) ++lost;
    }
    if (lost == 0) return;
    std::lock_guard l(statsMutex_);
    ++stats_.healed;
}

void CloudService::report(CloudProblem problem, const std::string& error) {
    if (problem != CloudProblem::None) {
        std::lock_guard l(statsMutex_);
        ++stats_.failures;
    }
    // One line when the trouble starts or changes, not one every pass while it lasts (a refused
    // document is logged where it is found).
    if ((problem != CloudProblem::None && error.empty()) ||
        (problem == lastLogged_ && error == lastLoggedError_))
        return;
    log("cloud: " + (problem == CloudProblem::None ? store_->where() + " works again" : error));
    lastLogged_ = problem;
    lastLoggedError_ = error;
}

// ---------------------------------------------------------------- small helpers

void CloudService::log(const std::string& line) const {
    if (config_.log) config_.log(line);
}

int64_t CloudService::nowMs() const {
    return config_.utcNow ? std::llround(config_.utcNow() * 1000.0) : 0;
}

}  // namespace platform
