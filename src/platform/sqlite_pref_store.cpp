#include "platform/sqlite_pref_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

#include "compat/bit.h"

namespace platform {

namespace {

namespace fs = std::filesystem;

constexpr const char* kDbName = "save.db";
constexpr const char* kLockName = "save.lock";
constexpr int kApplicationId = 0x45676746;  // "EggF": tells our save from any other database
constexpr int kLayoutVersion = 1;
// WAL pages after which the background cycle copies the log back into the save and starts it
// over (about 2 MB), and the size (16 MB) at which the writer checkpoints itself, should the
// background connection be unusable.
constexpr int kCheckpointPages = 500;
constexpr int kWalPageLimit = 4000;
constexpr int kBusyTimeoutMs =
    200;  // only outside tools ever hold the file; never stall a frame long

// Compared verbatim with the table in the file, so any other layout counts as foreign. Floats
// are kept as their 32 bits in an integer: a REAL column would pass them through double.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value NOT NULL, "
    "CHECK ((kind = 0 AND typeof(value) = 'integer' AND value BETWEEN -2147483648 AND 2147483647)"
    " OR (kind = 1 AND typeof(value) = 'integer' AND value BETWEEN 0 AND 4294967295)"
    " OR (kind = 2 AND typeof(value) = 'text'))) WITHOUT ROWID";

// The kind column holds the PrefValue index.
constexpr int kInt = 0;
constexpr int kFloat = 1;
constexpr int kString = 2;

// A save of ours that a newer game wrote: kept as it is, for that game to open.
constexpr int kNewerLayout = SQLITE_FORMAT;

// Codes that say nothing about the file itself (or a save that is fine but not for us): better
// to refuse to start than to move a good save aside.
constexpr int kTransientCodes[] = {SQLITE_BUSY,     SQLITE_LOCKED,    SQLITE_NOMEM,    SQLITE_IOERR,
                                   SQLITE_FULL,     SQLITE_INTERRUPT, SQLITE_READONLY, SQLITE_PERM,
                                   SQLITE_CANTOPEN, SQLITE_AUTH,      kNewerLayout};

struct StmtFree {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtFree>;

struct Result {
    int code = SQLITE_OK;
    std::string message;
    bool ok() const { return code == SQLITE_OK; }
};

Result failure(sqlite3* db, int code) {
    return {code, db ? sqlite3_errmsg(db) : sqlite3_errstr(code)};
}

std::string columnText(sqlite3_stmt* s, int col) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
    return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(s, col))) : std::string();
}

// Runs one statement of our own text, handing every row to onRow.
Result run(sqlite3* db, const char* sql,
           const std::function<void(sqlite3_stmt*)>& onRow = nullptr) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    Stmt st(raw);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(raw)) == SQLITE_ROW)
            if (onRow) onRow(raw);
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    return rc == SQLITE_OK ? Result{} : failure(db, rc);
}

int runInt(sqlite3* db, const char* sql, Result& r) {
    int value = 0;
    if (r.ok()) r = run(db, sql, [&](sqlite3_stmt* s) { value = sqlite3_column_int(s, 0); });
    return value;
}

// Steps a prepared statement once and makes it ready for the next use.
Result step(sqlite3* db, sqlite3_stmt* st) {
    int rc = sqlite3_step(st);
    Result r = rc == SQLITE_DONE || rc == SQLITE_ROW ? Result{} : failure(db, rc);
    sqlite3_reset(st);
    return r;
}

bool sameBits(const PrefValue& a, const PrefValue& b) {
    if (a.index() != b.index()) return false;
    if (const auto* f = std::get_if<float>(&a))
        return compat::bit_cast<uint32_t>(*f) == compat::bit_cast<uint32_t>(std::get<float>(b));
    return a == b;
}

std::optional<PrefValue> decode(sqlite3_stmt* s) {
    int kind = sqlite3_column_int(s, 1);
    int type = sqlite3_column_type(s, 2);
    if (kind == kString && type == SQLITE_TEXT) return columnText(s, 2);
    if (type != SQLITE_INTEGER) return std::nullopt;
    sqlite3_int64 n = sqlite3_column_int64(s, 2);
    if (kind == kInt && n >= INT32_MIN && n <= INT32_MAX) return static_cast<int32_t>(n);
    if (kind == kFloat && n >= 0 && n <= UINT32_MAX)
        return compat::bit_cast<float>(static_cast<uint32_t>(n));
    return std::nullopt;
}

void bindValue(sqlite3_stmt* s, int col, const PrefValue& v) {
    if (const auto* n = std::get_if<int32_t>(&v)) {
        sqlite3_bind_int64(s, col, *n);
    } else if (const auto* f = std::get_if<float>(&v)) {
        sqlite3_bind_int64(s, col, compat::bit_cast<uint32_t>(*f));
    } else {
        const auto& text = std::get<std::string>(v);
        sqlite3_bind_text(s, col, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
}

// What opening the save found.
struct Inspection {
    enum Verdict { Ready, Unusable, Failed } verdict = Ready;
    std::string reason;
    PrefValues values;
    std::vector<std::string> notices;
};

Result checkIntegrity(sqlite3* db) {
    std::string first;
    Result r = run(db, "PRAGMA quick_check", [&](sqlite3_stmt* s) {
        if (first.empty()) first = columnText(s, 0);
    });
    if (r.ok() && first != "ok") return {SQLITE_CORRUPT, "it fails the integrity check: " + first};
    return r;
}

// Fresh when the file holds nothing yet; ours only with our id, version and the one table.
Result checkLayout(sqlite3* db, bool& fresh) {
    Result r;
    int appId = runInt(db, "PRAGMA application_id", r);
    int version = runInt(db, "PRAGMA user_version", r);
    int objects = 0;
    std::string tableSql;
    if (r.ok())
        r = run(db, "SELECT name, sql FROM sqlite_schema", [&](sqlite3_stmt* s) {
            ++objects;
            if (columnText(s, 0) == "prefs") tableSql = columnText(s, 1);
        });
    if (!r.ok()) return r;
    fresh = objects == 0 && appId == 0 && version == 0;
    if (fresh) return r;
    if (appId != kApplicationId) return {SQLITE_NOTADB, "it is not an Egg Farm save"};
    if (version > kLayoutVersion)
        return {kNewerLayout, "it was written by a newer version of the game (layout " +
                                  std::to_string(version) + "); update the game to go on playing"};
    if (version != kLayoutVersion)
        return {SQLITE_NOTADB, "it has layout version " + std::to_string(version)};
    if (objects != 1 || tableSql != kCreateTable)
        return {SQLITE_NOTADB, "its tables are not the ones this game writes"};
    return r;
}

Result readRows(sqlite3* db, Inspection& in) {
    return run(db, "SELECT key, kind, value FROM prefs", [&](sqlite3_stmt* s) {
        std::string key = columnText(s, 0);
        if (auto v = decode(s))
            in.values[key] = std::move(*v);
        else
            in.notices.push_back("the value under key '" + key +
                                 "' has no known type; it reads as missing");
    });
}

Result makeWritable(sqlite3* db, bool fresh, Inspection& in) {
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    std::string mode;
    Result r =
        run(db, "PRAGMA journal_mode = WAL", [&](sqlite3_stmt* s) { mode = columnText(s, 0); });
    if (r.ok() && mode != "wal")
        in.notices.push_back("the save cannot use write-ahead logging; it uses " + mode);
    // WAL with NORMAL sync: a committed frame survives the process being killed.
    if (r.ok()) r = run(db, "PRAGMA synchronous = NORMAL");
    if (!r.ok() || !fresh) return r;
    const std::string create[] = {"BEGIN IMMEDIATE", kCreateTable,
                                  "PRAGMA application_id = " + std::to_string(kApplicationId),
                                  "PRAGMA user_version = " + std::to_string(kLayoutVersion),
                                  "COMMIT"};
    for (const auto& sql : create)
        if (r.ok()) r = run(db, sql.c_str());
    if (!r.ok() && !sqlite3_get_autocommit(db)) run(db, "ROLLBACK");
    return r;
}

Inspection openSave(sqlite3*& db, const std::string& path) {
    Inspection in;
    int rc =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Result r = rc == SQLITE_OK ? Result{} : failure(db, rc);
    bool fresh = false;
    if (r.ok()) {
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        // Until the file passes, nothing may write to it, not even a checkpoint on close.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        r = checkIntegrity(db);
    }
    if (r.ok()) r = checkLayout(db, fresh);
    if (r.ok() && !fresh) r = readRows(db, in);
    if (r.ok()) r = makeWritable(db, fresh, in);
    if (!r.ok()) {
        bool transient =
            std::count(std::begin(kTransientCodes), std::end(kTransientCodes), r.code & 0xff) > 0;
        in.verdict = transient ? Inspection::Failed : Inspection::Unusable;
        in.reason = r.message;
    }
    return in;
}

void closeDb(sqlite3*& db) {
    sqlite3_close_v2(db);
    db = nullptr;
}

std::string timeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

// Renames the save and its WAL side files out of the way: a bad save is kept for a look, and a
// stale WAL must never be read together with the fresh save.
bool moveAside(const std::string& path, std::string& target, std::string& error) {
    const std::string base = path + ".corrupt-" + timeStamp();
    const char* sides[] = {"", "-wal", "-shm"};
    auto taken = [&](const std::string& t) {
        return std::any_of(std::begin(sides), std::end(sides),
                           [&](const char* side) { return fs::exists(t + side); });
    };
    target = base;
    for (int n = 2; taken(target); ++n) target = base + "-" + std::to_string(n);
    for (const char* side : sides) {
        std::error_code ec;
        if (*side && !fs::exists(path + side)) continue;
        fs::rename(path + side, target + side, ec);
        if (ec) {
            error = "cannot rename '" + path + side + "': " + ec.message();
            return false;
        }
    }
    return true;
}

// Copies the WAL back into the save on a connection and thread of its own, and starts the log
// over there too, so that no sync ever falls in a frame's commit: a restart checkpoint (which
// needs the writer to wait) and the first write of the fresh log (which syncs its header). The
// frame commits leave their changes in memory while a cycle runs; a commit that must land
// waits for it.
class Checkpointer {
public:
    explicit Checkpointer(std::string path) : path_(std::move(path)) {}
    ~Checkpointer() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        if (thread_.joinable()) thread_.join();
    }
    // Starts a cycle soon (the thread on first use); busy() is true from now until it ends.
    void request() {
        {
            std::lock_guard lock(mutex_);
            due_ = busy_ = true;
            if (!thread_.joinable()) thread_ = std::thread([this] { loop(); });
        }
        wake_.notify_one();
    }
    // Asked by every frame that wrote something: no lock.
    bool busy() const { return busy_.load(std::memory_order_acquire); }
    void waitIdle() {
        std::unique_lock lock(mutex_);
        idle_.wait_for(lock, std::chrono::seconds(2), [this] { return !busy_; });
    }

private:
    void loop() {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
            sqlite3_busy_timeout(db, kBusyTimeoutMs);
            sqlite3_exec(db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
        }
        const std::string touch = "PRAGMA user_version = " + std::to_string(kLayoutVersion);
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return due_ || stop_; });
            if (stop_) break;
            due_ = false;
            lock.unlock();
            // Failures (a busy file) leave the log as it is; the next request tries again.
            sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_RESTART, nullptr, nullptr);
            sqlite3_exec(db, touch.c_str(), nullptr, nullptr, nullptr);  // the log's first write
            lock.lock();
            if (!due_) busy_ = false;
            idle_.notify_all();
        }
        busy_ = false;
        idle_.notify_all();
        sqlite3_close_v2(db);
    }

    std::string path_;
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::thread thread_;
    bool due_ = false, stop_ = false;
    std::atomic<bool> busy_{false};  // written under mutex_
};

int onWalCommit(void* checkpointer, sqlite3* db, const char*, int pages) {
#ifdef __EMSCRIPTEN__
    // A browser's save lives in memory: copying the log back costs no sync there, and a thread
    // of its own would only wait for the main thread, which runs the file system.
    (void)checkpointer;
    if (pages >= kCheckpointPages)
        sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    return SQLITE_OK;
#endif
    if (pages >= kWalPageLimit)
        sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    else if (pages >= kCheckpointPages)
        static_cast<Checkpointer*>(checkpointer)->request();
    return SQLITE_OK;
}

}  // namespace

struct SqlitePrefStore::Impl {
    std::string dir;
    std::string dbPath;
    int lockFd = -1;
    sqlite3* db = nullptr;
    Stmt begin, commit, rollback, wipe, upsert;
    std::set<std::string> dirty;
    bool wipePending = false;  // a deleteAll not yet on disk
    std::string lastError;
    std::function<void(const std::string&)> log = [](const std::string& line) {
        std::cerr << "eggfarm: " << line << "\n";
    };

    std::unique_ptr<Checkpointer> checkpointer;
    bool logStarted = false;  // this session's first write, which may sync, is done

    ~Impl() {
        checkpointer.reset();  // its connection closes before the writer's last checkpoint
        for (Stmt* s : {&begin, &commit, &rollback, &wipe, &upsert}) s->reset();
        closeDb(db);
        if (lockFd >= 0) ::close(lockFd);  // the directory is free only once the save is closed
    }

    // An exclusive flock: released by the kernel however the process ends.
    bool lockDirectory(std::string& error) {
        const std::string path = (fs::path(dir) / kLockName).string();
        int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) {
            error = "cannot open the lock file '" + path + "': " + std::strerror(errno);
            return false;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            int err = errno;
            ::close(fd);
            error = err == EWOULDBLOCK
                        ? "another Egg Farm is running with the data directory '" + dir +
                              "'; close it or start with another --data-dir"
                        : "cannot lock the data directory '" + dir + "': " + std::strerror(err);
            return false;
        }
        lockFd = fd;
        return true;
    }

    Result prepareStatements() {
        const std::pair<Stmt*, const char*> table[] = {
            {&begin, "BEGIN IMMEDIATE"},
            {&commit, "COMMIT"},
            {&rollback, "ROLLBACK"},
            {&wipe, "DELETE FROM prefs"},
            {&upsert,
             "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) ON CONFLICT (key) "
             "DO UPDATE SET kind = excluded.kind, value = excluded.value"},
        };
        for (const auto& [stmt, sql] : table) {
            sqlite3_stmt* raw = nullptr;
            int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
            stmt->reset(raw);
            if (rc != SQLITE_OK) return failure(db, rc);
        }
        // Replaces the automatic checkpoint, which would run inside a commit.
        checkpointer = std::make_unique<Checkpointer>(dbPath);
        sqlite3_wal_hook(db, onWalCommit, checkpointer.get());
        return {};
    }

    Result write(const std::string& key, const PrefValue& value) {
        sqlite3_stmt* s = upsert.get();
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(s, 2, static_cast<int>(value.index()));
        bindValue(s, 3, value);
        return step(db, s);
    }

    // One transaction: the wipe and every changed key, or nothing at all.
    Result writeChanges(const PrefValues& values) {
        Result r = step(db, begin.get());
        if (r.ok() && wipePending) r = step(db, wipe.get());
        for (auto it = dirty.begin(); r.ok() && it != dirty.end(); ++it)
            r = write(*it, values.at(*it));
        if (r.ok()) r = step(db, commit.get());
        if (!r.ok() && !sqlite3_get_autocommit(db)) step(db, rollback.get());
        return r;
    }
};

SqlitePrefStore::SqlitePrefStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

SqlitePrefStore::~SqlitePrefStore() {
    commit();
}

SqlitePrefStore::Opened SqlitePrefStore::open(const std::string& dataDir) {
    Opened out;
    auto impl = std::make_unique<Impl>();
    impl->dir = dataDir;
    impl->dbPath = (fs::path(dataDir) / kDbName).string();
    const std::string& path = impl->dbPath;
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec) {
        out.error = "cannot create the data directory '" + dataDir + "': " + ec.message();
        return out;
    }
    if (!impl->lockDirectory(out.error)) return out;

    Inspection in = openSave(impl->db, path);
    if (in.verdict == Inspection::Unusable) {
        closeDb(impl->db);
        std::string moved, error;
        if (!moveAside(path, moved, error)) {
            out.error = "the save '" + path + "' cannot be used (" + in.reason +
                        ") and cannot be moved aside: " + error;
            return out;
        }
        out.notices.push_back("the save '" + path + "' could not be used (" + in.reason +
                              "); it was moved to '" + moved + "' and the game starts fresh");
        in = openSave(impl->db, path);
    }
    Result r = in.verdict == Inspection::Ready ? impl->prepareStatements()
                                               : Result{SQLITE_ERROR, in.reason};
    if (!r.ok()) {
        out.error = "cannot open the save '" + path + "': " + r.message;
        return out;
    }
    for (const auto& n : in.notices) out.notices.push_back("the save '" + path + "': " + n);
    out.store.reset(new SqlitePrefStore(std::move(impl)));
    out.store->values_ = std::move(in.values);
    return out;
}

void SqlitePrefStore::put(const std::string& key, PrefValue value) {
    auto it = values_.find(key);
    if (it != values_.end() && sameBits(it->second, value)) return;  // same value: no disk write
    values_.insert_or_assign(key, std::move(value));
    changed();
    impl_->dirty.insert(key);
}

void SqlitePrefStore::setInt(const std::string& k, int32_t v) {
    put(k, v);
}
void SqlitePrefStore::setFloat(const std::string& k, float v) {
    put(k, v);
}
void SqlitePrefStore::setString(const std::string& k, const std::string& v) {
    put(k, v);
}

void SqlitePrefStore::deleteAll() {
    MemoryPrefStore::deleteAll();
    impl_->dirty.clear();
    impl_->wipePending = true;
}

void SqlitePrefStore::commitFrame() {
    Impl& m = *impl_;
    if (!m.wipePending && m.dirty.empty()) return;
    if (!m.logStarted) {
        m.logStarted = true;
        m.checkpointer->request();
    }
    if (m.checkpointer->busy()) return;  // the changes wait in memory for the next frame
    commit();
}

void SqlitePrefStore::commit() {
    Impl& m = *impl_;
    if (!m.wipePending && m.dirty.empty()) return;
    m.checkpointer->waitIdle();
    m.logStarted = true;
    Result r = m.writeChanges(values_);
    if (r.ok()) {
        m.dirty.clear();
        m.wipePending = false;
        if (!m.lastError.empty()) m.log("the save '" + m.dbPath + "' is written again");
        m.lastError.clear();
        return;
    }
    bool first = m.lastError.empty();
    m.lastError = "cannot write the save '" + m.dbPath + "': " + r.message;
    if (first) m.log(m.lastError + "; the changes are kept in memory and retried at every commit");
}

const std::string& SqlitePrefStore::lastError() const {
    return impl_->lastError;
}

void SqlitePrefStore::setLog(std::function<void(const std::string&)> log) {
    impl_->log = std::move(log);
}

}  // namespace platform
