#include "platform/cloud_service.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/cloud_files.h"

namespace platform {

namespace fs = std::filesystem;
using cloud_files::ReadStatus;

CloudService::CloudService(Config config)
    : config_(std::move(config)), cloudPath_(config_.cloudDir + "/" + kDocumentName) {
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
    if (worker_.joinable()) worker_.join();
    stopped_ = true;
    alive_.reset();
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
    if (read.status == ReadStatus::Ok) parsed = parseChecked(read.text, *types_, latestStampMs());
    if (parsed.ok) {
        mergeNewest(doc_, parsed.doc);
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
    enqueue([this, autoLoad = options.autoLoad, types = types_, latest = latestStampMs()] {
        runInit(autoLoad, *types, latest);
    });
}

bool CloudService::isInitialized() const {
    if (initialized_ && !config_.reachable()) initialized_ = false;  // losing the network signs out
    return initialized_;
}

bool CloudService::online() const {
    return isInitialized();
}

void CloudService::finishInit(bool ok, CloudRead read) {
    if (!ok) {
        initialized_ = false;
        return;
    }
    initialized_ = true;
    ++initCount_;
    if (read.ok) mergeIn(read.doc);
    // A subscriber may unsubscribe (or subscribe) while it runs: call a copy of the list.
    auto subscribers = subscribers_;
    for (auto& [owner, fn] : subscribers) fn();
}

// ---------------------------------------------------------------- storage

void CloudService::load() {
    if (!online()) return;
    enqueue([this, types = types_, latest = latestStampMs()] { runLoad(*types, latest); });
}

void CloudService::save() {
    bool reachCloud = online();
    // Our own stamps from before the network clock answered may lie far ahead of it.
    int64_t latest = latestStampMs();
    distrustStampsAfter(doc_, latest);
    enqueue([this, snapshot = doc_, reachCloud, types = types_, latest] {
        runSave(snapshot, reachCloud, *types, latest);
    });
}

void CloudService::mergeIn(const CloudDocument& doc) {
    newestSeenMs_ = std::max(newestSeenMs_, newestStamp(doc));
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
}

int64_t CloudService::nextStamp() {
    // Later than anything this device has seen, so a write made after another device's wins
    // even when our clock is behind; a stamp far ahead of the clock is not taken as seen.
    int64_t now = nowMs();
    if (newestSeenMs_ > now + kFutureSlackMs) {
        distrustStampsAfter(doc_, now + kFutureSlackMs);
        newestSeenMs_ = newestStamp(doc_);
    }
    newestSeenMs_ = std::max(now, newestSeenMs_ + 1);
    return newestSeenMs_;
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

ParsedDocument CloudService::parseChecked(const std::string& text, const TypeMap& types,
                                          int64_t latestMs) const {
    ParsedDocument parsed = parseCloudDocument(text, types);
    if (parsed.ok && config_.vet) {
        if (std::string why = config_.vet(parsed.doc); !why.empty()) {
            parsed.ok = false;
            parsed.doc = {};
            parsed.error = why;
        }
    }
    if (int n = parsed.ok ? distrustStampsAfter(parsed.doc, latestMs) : 0)
        log("cloud: " + std::to_string(n) +
            " variable(s) carry a time far ahead of the clock; they count as never set");
    return parsed;
}

CloudService::CloudRead CloudService::readCloud(const TypeMap& types, bool setAsideIfRefused,
                                                int64_t latestMs) const {
    CloudRead r;
    auto read = cloud_files::readBounded(cloudPath_, cloud_limits::kMaxDocumentBytes);
    if (read.status == ReadStatus::Missing) return r;
    ParsedDocument parsed;
    if (read.status == ReadStatus::Ok) parsed = parseChecked(read.text, types, latestMs);
    if (parsed.ok) {
        r.ok = true;
        r.doc = std::move(parsed.doc);
        return r;
    }
    std::string why = read.status == ReadStatus::Ok ? parsed.error : read.error;
    std::string line =
        "cloud: the cloud save " + cloudPath_ + " is refused (" + why + "); local progress is kept";
    if (setAsideIfRefused) {
        std::string aside = cloud_files::setAside(cloudPath_);
        if (!aside.empty()) line += " and the refused file is kept as " + aside;
    }
    log(line);
    return r;
}

void CloudService::writeLocal(const CloudDocument& doc) const {
    std::error_code ec;
    fs::create_directories(fs::path(config_.localPath).parent_path(), ec);
    std::string error;
    if (!cloud_files::writeAtomically(config_.localPath, serializeCloudDocument(doc), error))
        log("cloud: cannot keep the device's copy: " + error);
}

void CloudService::runInit(bool autoLoad, const TypeMap& types, int64_t latestMs) {
    std::error_code ec;
    fs::create_directories(config_.cloudDir, ec);
    bool ok = !ec && fs::is_directory(config_.cloudDir, ec);
    if (!ok) log("cloud: cannot use the cloud folder " + config_.cloudDir + ": " + ec.message());
    CloudRead read;
    if (ok && autoLoad) {
        cloud_files::FolderLock lock(config_.cloudDir);
        read = readCloud(types, false, latestMs);
    }
    later([this, ok, read = std::move(read)]() mutable { finishInit(ok, std::move(read)); });
}

void CloudService::runLoad(const TypeMap& types, int64_t latestMs) {
    CloudRead read;
    {
        cloud_files::FolderLock lock(config_.cloudDir);
        read = readCloud(types, false, latestMs);
    }
    if (read.ok) later([this, doc = std::move(read.doc)] { mergeIn(doc); });
}

void CloudService::runSave(CloudDocument snapshot, bool reachCloud, const TypeMap& types,
                           int64_t latestMs) {
    writeLocal(snapshot);
    if (!reachCloud) return;
    std::error_code ec;
    fs::create_directories(config_.cloudDir, ec);
    cloud_files::FolderLock lock(config_.cloudDir);
    if (!lock.locked()) {
        // Writing without the lock could drop another device's save; the next save tries again.
        log("cloud: the cloud folder stays locked by another process; the cloud save waits");
        return;
    }
    CloudRead cloud = readCloud(types, true, latestMs);
    CloudDocument merged = cloud.ok ? std::move(cloud.doc) : CloudDocument{};
    mergeNewest(merged, snapshot);
    std::string error;
    if (!cloud_files::writeAtomically(cloudPath_, serializeCloudDocument(merged), error)) {
        log("cloud: the cloud save failed: " + error);
        return;
    }
    later([this, merged = std::move(merged)] { mergeIn(merged); });
}

// ---------------------------------------------------------------- small helpers

void CloudService::log(const std::string& line) const {
    if (config_.log) config_.log(line);
}

int64_t CloudService::nowMs() const {
    return config_.utcNow ? std::llround(config_.utcNow() * 1000.0) : 0;
}

int64_t CloudService::latestStampMs() const {
    return nowMs() + kFutureSlackMs;
}

}  // namespace platform
