#pragma once
// The store on disk: every key held in memory, written through to SQLite (WAL). The writes of
// one frame go to disk in one transaction at commit(), so a kill loses at most that frame.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/pref_store.h"

namespace platform {

class SqlitePrefStore : public MemoryPrefStore {
public:
    struct Opened {
        std::unique_ptr<SqlitePrefStore> store;  // null when the directory is in use or unusable
        std::string error;                       // why it could not be opened
        std::vector<std::string> notices;        // e.g. a corrupt save moved aside
    };
    // Opens (or creates) the save in dataDir; one process per directory.
    static Opened open(const std::string& dataDir);
    ~SqlitePrefStore() override;

    void setInt(const std::string& key, int32_t value) override;
    void setFloat(const std::string& key, float value) override;
    void setString(const std::string& key, const std::string& value) override;
    void deleteAll() override;
    // Writes every change since the last commit in one transaction. On failure the changes stay
    // in memory and the next commit tries again.
    void commit() override;
    // The same at the end of a frame, except while the save is copying its log back and
    // starting it over (a few milliseconds, now and then): the changes then stay in memory for
    // the next frame's commit, so that no frame waits for the disk.
    void commitFrame() override;

    // Why the last commit failed; empty while the save is written fine.
    const std::string& lastError() const;
    // Receives one line when commits start failing and one when they succeed again
    // (stderr by default).
    void setLog(std::function<void(const std::string&)> log);

    struct Impl;

private:
    explicit SqlitePrefStore(std::unique_ptr<Impl> impl);
    void put(const std::string& key, PrefValue value);
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
