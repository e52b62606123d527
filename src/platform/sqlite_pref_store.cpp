// Placeholder until the SQLite store lands: memory only.
#include "platform/sqlite_pref_store.h"

namespace platform {

struct SqlitePrefStore::Impl {};

SqlitePrefStore::SqlitePrefStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SqlitePrefStore::~SqlitePrefStore() = default;

SqlitePrefStore::Opened SqlitePrefStore::open(const std::string&) {
    Opened o;
    o.store.reset(new SqlitePrefStore(std::make_unique<Impl>()));
    return o;
}

void SqlitePrefStore::setInt(const std::string& k, int32_t v) { MemoryPrefStore::setInt(k, v); }
void SqlitePrefStore::setFloat(const std::string& k, float v) { MemoryPrefStore::setFloat(k, v); }
void SqlitePrefStore::setString(const std::string& k, const std::string& v) {
    MemoryPrefStore::setString(k, v);
}
void SqlitePrefStore::deleteAll() { MemoryPrefStore::deleteAll(); }
void SqlitePrefStore::commit() {}

}  // namespace platform
