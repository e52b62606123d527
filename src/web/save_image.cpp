/*
 * Copies the save database and the regular files beside it into memory, and tells whether a new
 * copy is needed. take() opens the connection on first use and records the database's data version
 * and a listing of the other files; changed() compares both with the present state. The connection
 * stays open between calls because SQLite's data version can only be compared with earlier values
 * from the same connection.
 */
#include "web/save_image.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace web {

namespace fs = std::filesystem;

namespace {

constexpr const char* kSave = "save.db";

// The save's log and index and the lock live only as long as the page: the image holds the log.
bool keptBeside(const std::string& name) {
    // kSave is left out too because take() adds it itself, as a serialised image.
    return name != kSave && name != "save.db-wal" && name != "save.db-shm" && name != "save.lock";
}

// The value moves when another connection commits, which is how the game's own writes show up
// here; -1 means the query failed.
long long dataVersion(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    long long v = -1;
    if (sqlite3_prepare_v2(db, "PRAGMA data_version", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        v = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return v;
}

}  // namespace

SaveImage::SaveImage(std::string dataDir) : dir_(std::move(dataDir)) {}

SaveImage::~SaveImage() {
    sqlite3_close_v2(db_);
}

std::string SaveImage::sideFiles() const {
    std::string list;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir_, ec)) {
        std::string name = e.path().filename().string();
        struct stat st {};
        if (!keptBeside(name) || ::stat(e.path().c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        // The nanoseconds let a rewrite of equal size within the same second still change the
        // list.
        list += name + " " + std::to_string(st.st_size) + " " + std::to_string(st.st_mtime) + "." +
                std::to_string(st.st_mtim.tv_nsec) + "\n";
    }
    return list;
}

bool SaveImage::changed() {
    if (!db_) return true;
    return dataVersion(db_) != version_ || sideFiles() != sides_;
}

bool SaveImage::take(Files& files, std::string& error) {
    const std::string path = dir_ + "/" + kSave;
    // Without the CREATE flag a missing save is an error, not a new empty database. SQLite can
    // hand back a handle even when opening fails, so it is closed after its message is read, and
    // the null lets the next call try again.
    if (!db_ && sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        error = std::string("cannot open the save: ") + sqlite3_errmsg(db_);
        sqlite3_close_v2(db_);
        db_ = nullptr;
        return false;
    }
    files.clear();
    // One read transaction: the data version and the image belong to the same commit.
    sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr);
    long long version = dataVersion(db_);
    sqlite3_int64 size = 0;
    unsigned char* bytes = sqlite3_serialize(db_, "main", &size, 0);
    sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (!bytes) {
        error = std::string("cannot read the save: ") + sqlite3_errmsg(db_);
        return false;
    }
    files.emplace_back(kSave, std::string(reinterpret_cast<char*>(bytes), size));
    sqlite3_free(bytes);
    // Listed before the files are read: a file written during the loop then differs from this
    // list, and the next changed() reports it.
    std::string sides = sideFiles();
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir_, ec)) {
        std::string name = e.path().filename().string();
        if (!keptBeside(name) || !e.is_regular_file()) continue;
        std::ifstream in(e.path(), std::ios::binary);
        files.emplace_back(name, std::string(std::istreambuf_iterator<char>(in), {}));
    }
    version_ = version;
    sides_ = std::move(sides);
    return true;
}

}  // namespace web
