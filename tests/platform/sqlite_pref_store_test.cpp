/*
 * Tests the SQLite-backed preference store against real files in a fresh directory per test.
 * Values go in through the store, and a second raw connection or a reopened store shows what
 * reached the disk. Forked children stand in for a killed game and for a rival process. One store
 * at a time may hold a directory, so tests that reopen it must first destroy the previous store,
 * often by ending an inner scope. The last tests plant unusable saves and compare bytes before and
 * after opening.
 */
#include "platform/sqlite_pref_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>

namespace {

namespace fs = std::filesystem;
using platform::PrefValue;
using platform::SqlitePrefStore;

// A missing file reads as an empty string, which the tests of unusable saves rely on when there is
// no log beside the save.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces the whole file. The temporary stream is closed at the end of the statement, so the
// bytes can be read back as soon as this returns.
void writeFile(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

// Gathers the whole store through forEach, so that comparing maps also catches keys that should
// not be there.
std::map<std::string, PrefValue> everything(const platform::PrefStore& s) {
    std::map<std::string, PrefValue> all;
    s.forEach([&](const std::string& k, const PrefValue& v) { all[k] = v; });
    return all;
}

// A second, plain connection to the save: what is on disk, and a way to sabotage it.
class Disk {
public:
    // Opens the file with SQLite directly, so it works beside an open store. It creates the
    // database if there is none, which one case below uses to build a foreign save.
    explicit Disk(const fs::path& db) {
        sqlite3_open_v2(db.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    }
    ~Disk() { sqlite3_close(db_); }
    void exec(const std::string& sql) {
        EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sql << ": " << sqlite3_errmsg(db_);
    }
    // key -> value as text
    std::map<std::string, std::string> rows() {
        // Values are compared as text. A float appears as the decimal form of its bit pattern,
        // because that is how the store keeps it.
        std::map<std::string, std::string> out;
        query("SELECT key, CAST(value AS TEXT) FROM prefs",
              [&](sqlite3_stmt* s) { out[text(s, 0)] = text(s, 1); });
        return out;
    }
    // SQLite changes this number when some other connection commits to the file. Two readings can
    // be compared only when both come from the same connection, so keep one Disk for both.
    int dataVersion() {
        int v = -1;
        query("PRAGMA data_version", [&](sqlite3_stmt* s) { v = sqlite3_column_int(s, 0); });
        return v;
    }

private:
    // Stops at the first zero byte and needs a non-NULL column.
    static std::string text(sqlite3_stmt* s, int col) {
        return reinterpret_cast<const char*>(sqlite3_column_text(s, col));
    }
    // Calls row once per result row. If preparing fails, the assertion leaves only this function,
    // so rows() then returns an empty map and dataVersion() returns -1.
    void query(const char* sql, const std::function<void(sqlite3_stmt*)>& row) {
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db_, sql, -1, &st, nullptr), SQLITE_OK) << sqlite3_errmsg(db_);
        while (sqlite3_step(st) == SQLITE_ROW) row(st);
        sqlite3_finalize(st);
    }
    sqlite3* db_ = nullptr;
};

// Runs fn in a forked child; returns its wait status and what it wrote back.
struct ChildResult {
    // In the form waitpid gives, to be taken apart with WIFEXITED and its relatives; -1 if no pipe
    // could be made.
    int status = 0;
    std::string said;
};
// The child sends fn's result through a pipe. A child killed inside fn sends nothing, yet the
// parent still sees end of file, because the kernel closes the child's end.
ChildResult inChild(const std::function<std::string()>& fn) {
    int pipefd[2];
    if (pipe(pipefd) != 0) return {-1, "pipe failed"};
    pid_t pid = fork();
    if (pid == 0) {
        close(pipefd[0]);
        std::string said = fn();
        ssize_t n = write(pipefd[1], said.data(), said.size());
        // _exit skips exit handlers and the destructors of objects copied from the parent, so the
        // child cannot tear down the parent's test state. Status 3 marks an answer that was not
        // written in full.
        _exit(n == static_cast<ssize_t>(said.size()) ? 0 : 3);
    }
    // The parent must drop its own copy of the write end, or the read loop below would never reach
    // end of file.
    close(pipefd[1]);
    ChildResult r;
    char buf[512];
    for (ssize_t n; (n = read(pipefd[0], buf, sizeof buf)) > 0;) r.said.append(buf, n);
    close(pipefd[0]);
    // Waiting comes after reading: a child with more to say than the pipe holds would otherwise
    // block on its write while the parent waited for it.
    waitpid(pid, &r.status, 0);
    return r;
}

class SqliteStore : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = testing::TempDir() + "eggstore-XXXXXX";
        // mkdtemp replaces the X's in place, so dir is taken from tmpl afterwards.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
    }
    void TearDown() override { fs::remove_all(dir); }

    // For opens that should go smoothly: a notice, such as one about a save moved aside, fails the
    // test as well. Cases that expect trouble call SqlitePrefStore::open themselves.
    std::unique_ptr<SqlitePrefStore> open() {
        auto o = SqlitePrefStore::open(dir);
        EXPECT_TRUE(o.store) << o.error;
        EXPECT_TRUE(o.notices.empty()) << o.notices[0];
        return std::move(o.store);
    }
    fs::path db() const { return dir / "save.db"; }

    fs::path dir;
};

TEST_F(SqliteStore, FloatsComeBackBitForBitAfterAReopen) {
    // Patterns that ordinary float handling tends to lose or change: signed zero, denormals,
    // infinities and NaNs with payloads.
    const uint32_t bits[] = {
        std::bit_cast<uint32_t>(0.1f),
        std::bit_cast<uint32_t>(1e38f),
        std::bit_cast<uint32_t>(-0.0f),
        0x00000001,  // smallest denormal
        0x807fffff,  // largest negative denormal
        0x7f800000,
        0xff800000,  // infinities
        0x7fc12345,  // quiet NaN with a payload
        0x7f800001,  // signalling NaN: a trip through double would quiet it
        0xffc00001,  // negative NaN
    };
    {
        // The inner scope destroys this store before the second open, which reads from the file.
        auto s = open();
        for (uint32_t b : bits) s->setFloat("f" + std::to_string(b), std::bit_cast<float>(b));
        s->commit();
    }
    auto s = open();
    // Compared as bits, since a NaN never equals itself and -0.0f equals 0.0f.
    for (uint32_t b : bits)
        EXPECT_EQ(std::bit_cast<uint32_t>(s->getFloat("f" + std::to_string(b))), b)
            << std::hex << b;
}

TEST_F(SqliteStore, KeysKeepTheirTypeAndCaseAfterAReopen) {
    // Includes pairs of keys that differ only in case and have different types, a string with a
    // zero byte inside (hence the explicit length 3), and a key made of SQL, which must be stored
    // as plain data.
    const std::map<std::string, PrefValue> saved = {
        {"goldmiktar", 2.5f},
        {"goldMiktar", std::string("2.50K")},
        {"goldbekleme", int32_t{7}},
        {"goldBekleme", std::string("7 s")},
        {"min", INT32_MIN},
        {"max", INT32_MAX},
        {"blank", std::string()},
        {"dil", std::string("Yumurta çiftliği ĞÜŞİÖÇ")},
        {"nul", std::string("a\0b", 3)},
        {"x'); DROP TABLE prefs; --", int32_t{1}},
        {"retyped", std::string("now a string")},
    };
    {
        auto s = open();
        // Committed first as an int and then overwritten with a string, so the reopened store must
        // show the new type and not just the new value.
        s->setInt("retyped", 5);
        s->commit();
        for (const auto& [k, v] : saved)
            std::visit(
                [&](const auto& x) {
                    using T = std::decay_t<decltype(x)>;
                    // The variant's exact type picks the setter.
                    if constexpr (std::is_same_v<T, int32_t>) s->setInt(k, x);
                    if constexpr (std::is_same_v<T, float>) s->setFloat(k, x);
                    if constexpr (std::is_same_v<T, std::string>) s->setString(k, x);
                },
                v);
        s->commit();
    }
    auto s = open();
    EXPECT_EQ(everything(*s), saved);
    // This key holds the string "2.50K", so reading it as an int gives the default, 0.
    EXPECT_EQ(s->getInt("goldMiktar"), 0);  // a read of the other type is a miss
    EXPECT_EQ(s->getInt("nothing"), 0);
    EXPECT_EQ(s->getFloat("nothing"), 0.0f);
    EXPECT_EQ(s->getString("nothing"), "");
}

TEST_F(SqliteStore, AFramesWritesReachTheDiskTogetherAtCommit) {
    auto s = open();
    Disk disk(db());
    s->setFloat("egg", 1.0f);
    s->setInt("lvl", 2);
    s->setString("price", "100");
    // Reads see pending writes at once, while the file stays empty until commit().
    EXPECT_EQ(s->getInt("lvl"), 2);
    EXPECT_TRUE(disk.rows().empty());
    s->commit();
    // The float 1.0f has the bits 0x3f800000, so its row reads 1065353216.
    EXPECT_EQ(disk.rows(), (std::map<std::string, std::string>{
                               {"egg", std::to_string(std::bit_cast<uint32_t>(1.0f))},
                               {"lvl", "2"},
                               {"price", "100"}}));

    // Nothing changed, or the same value written again: the file is not touched.
    int version = disk.dataVersion();
    // Neither an empty commit nor one after writing the 2 that is already stored may cause a
    // transaction, so the version seen by the other connection stays put.
    s->commit();
    s->setInt("lvl", 2);
    s->commit();
    EXPECT_EQ(disk.dataVersion(), version);
}

TEST_F(SqliteStore, DeleteAllAndTheWritesAfterItLandAsOne) {
    auto s = open();
    Disk disk(db());
    s->setInt("reb", 3);
    s->setInt("lvl", 9);
    s->setString("price", "MAX");
    s->commit();

    // After this the store is empty in memory, but the file keeps its three rows until the commit.
    // That commit removes lvl and price and writes reb and dil in one go, so a reader never finds
    // an empty save between them.
    s->deleteAll();
    s->setInt("reb", 4);
    s->setInt("dil", 1);
    EXPECT_EQ(disk.rows().size(), 3u);  // the wipe is not on disk on its own
    s->commit();
    EXPECT_EQ(disk.rows(), (std::map<std::string, std::string>{{"dil", "1"}, {"reb", "4"}}));
}

TEST_F(SqliteStore, AFailingCommitKeepsTheChangesAndRetries) {
    std::vector<std::string> log;  // outlives the store, whose last commit may log
    auto s = open();
    s->setLog([&](const std::string& line) { log.push_back(line); });
    Disk disk(db());
    s->setInt("a", 1);
    s->setInt("b", 2);
    s->commit();

    // The write of "boom" fails half-way through the transaction, as a full disk would.
    disk.exec(
        "CREATE TRIGGER fail BEFORE INSERT ON prefs WHEN NEW.key = 'boom' "
        "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    // The wipe belongs to the same transaction as the failing write, so the rollback has to bring
    // back the old rows a and b as well.
    s->deleteAll();
    s->setInt("a", 10);
    s->setInt("boom", 1);
    s->commit();
    // The pending changes are tried again and fail again; the log below must still hold a single
    // line.
    s->commit();
    EXPECT_NE(s->lastError().find("disk full"), std::string::npos) << s->lastError();
    ASSERT_EQ(log.size(), 1u);  // one line, not one per frame
    EXPECT_NE(log[0].find(db().string()), std::string::npos) << log[0];
    // The file keeps the last good state while memory holds the new one.
    EXPECT_EQ(disk.rows(), (std::map<std::string, std::string>{{"a", "1"}, {"b", "2"}}));
    EXPECT_EQ(s->getInt("a"), 10);

    disk.exec("DROP TRIGGER fail");
    // Nothing was written since the failure, so this commit succeeds only because the store kept
    // the wipe and both writes pending. Success clears lastError and adds the second log line.
    s->commit();
    EXPECT_EQ(s->lastError(), "");
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(disk.rows(), (std::map<std::string, std::string>{{"a", "10"}, {"boom", "1"}}));
}

// The write-ahead log is copied back into the save as the game goes: a long session's log
// does not grow without bound. Frame commits may leave changes in memory meanwhile; a plain
// commit puts every one of them on disk, and they are all there after a reopen.
TEST_F(SqliteStore, TheLogStaysBoundedAndFrameCommitsAllLand) {
    {
        auto s = open();
        Disk disk(db());
        // 6000 frames over 50 rotating keys plus lvl give 51 rows. The last frame has i = 5999,
        // and 5999 % 50 is 49, so k49 ends up as "5999".
        for (int i = 0; i < 6000; ++i) {
            s->setInt("lvl", i);
            s->setString("k" + std::to_string(i % 50), std::to_string(i));
            s->commitFrame();
        }
        // 17 MiB, measured while the store is still open.
        EXPECT_LT(fs::file_size(dir / "save.db-wal"), 17u << 20);
        // Needed before looking at the disk, as commitFrame() may have held back the latest
        // frames.
        s->commit();
        auto rows = disk.rows();
        EXPECT_EQ(rows["lvl"], "5999");
        EXPECT_EQ(rows["k49"], "5999");
        EXPECT_EQ(rows.size(), 51u);
    }
    auto s = open();
    EXPECT_EQ(s->getInt("lvl"), 5999);
    EXPECT_EQ(s->getString("k49"), "5999");
}

// The child commits one frame, changes egg again and kills itself. The parent must find the
// committed 123.5 and not the pending 999.
TEST_F(SqliteStore, AKillAfterACommittedFrameLosesNothing) {
    auto child = inChild([&]() -> std::string {
        auto o = SqlitePrefStore::open(dir);
        if (!o.store) return o.error;
        o.store->setFloat("egg", 123.5f);
        o.store->setInt("lvl", 3);
        o.store->setString("price", "1.5K");
        o.store->commit();
        o.store->setFloat("egg", 999.0f);  // the next frame, never committed
        // SIGKILL cannot be caught, so no destructor runs and the store gets no chance to commit
        // on its way out.
        raise(SIGKILL);
        return "survived SIGKILL";
    });
    // Makes sure the child really died by the signal; otherwise its message tells why it did not
    // get that far.
    ASSERT_TRUE(WIFSIGNALED(child.status) && WTERMSIG(child.status) == SIGKILL) << child.said;

    auto s = open();  // also shows the dead process's lock is gone
    EXPECT_EQ(s->getFloat("egg"), 123.5f);
    EXPECT_EQ(s->getInt("lvl"), 3);
    EXPECT_EQ(s->getString("price"), "1.5K");
}

// The directory belongs to the first store for as long as that object lives, against other
// processes and against this one. The refusal has to name the directory.
TEST_F(SqliteStore, ASecondOpenerOfTheDirectoryIsRefused) {
    auto first = open();
    auto child = inChild([&] {
        auto o = SqlitePrefStore::open(dir);
        return o.store ? std::string("opened") : o.error;
    });
    // Status 0 means the child's answer arrived whole, so the text can be checked.
    ASSERT_TRUE(WIFEXITED(child.status) && WEXITSTATUS(child.status) == 0);
    EXPECT_NE(child.said.find("another Egg Farm is running"), std::string::npos) << child.said;
    EXPECT_NE(child.said.find(dir.string()), std::string::npos) << child.said;

    EXPECT_FALSE(SqlitePrefStore::open(dir).store);  // a second open in this process too
    // Destroying the first store gives the directory up, and the next open succeeds.
    first.reset();
    EXPECT_TRUE(SqlitePrefStore::open(dir).store);
}

TEST_F(SqliteStore, TheDirectoryIsCreatedWithItsParents) {
    const fs::path nested = dir / "a/b/c";
    // The temporary result, store included, is gone at the end of the statement.
    EXPECT_TRUE(SqlitePrefStore::open(nested).store);
    EXPECT_TRUE(fs::exists(nested / "save.db"));

    // A path that cannot be a directory is an error, not a crash.
    writeFile(dir / "file", "x");
    // "file" is a regular file, so no directory can be made below it.
    auto o = SqlitePrefStore::open(dir / "file/sub");
    EXPECT_FALSE(o.store);
    EXPECT_NE(o.error.find("file/sub"), std::string::npos) << o.error;
}

// A save that cannot be used is renamed, never overwritten, and the game starts fresh.
TEST_F(SqliteStore, AnUnusableSaveIsMovedAsideAndAFreshOneWorks) {
    // Builds a valid save and closes it on return, so a case can then damage the file with no
    // store holding it. 300 keys with 60 characters each come to over 18,000 bytes, enough for
    // several pages.
    auto makeSave = [&](int keys) {
        auto s = open();
        for (int i = 0; i < keys; ++i)
            s->setString("key" + std::to_string(i), std::string(60, 'a' + i % 26));
        s->commit();
    };
    struct Case {
        const char* name;
        std::function<void()> make;
    } cases[] = {
        {"garbage bytes with a WAL beside them",
         [&] {
             writeFile(db(), std::string(5000, '\x5a'));
             writeFile(dir / "save.db-wal", "not a wal");
         }},
        {"another program's database",
         [&] { Disk(db()).exec("CREATE TABLE scores (name TEXT, score INTEGER)"); }},
        {"a save with damaged pages",
         [&] {
             makeSave(300);
             std::string bytes = readFile(db());
             ASSERT_GT(bytes.size(), 8192u);
             // Overwrites every seventh byte from offset 4096 on. The start of the file, with
             // SQLite's 100-byte header, stays intact, so the damage cannot be found from the
             // header alone.
             for (size_t i = 4096; i < bytes.size(); i += 7) bytes[i] = '\x33';
             writeFile(db(), bytes);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one path, so leftovers from the previous case must go first.
        fs::remove_all(dir);
        fs::create_directories(dir);
        c.make();
        // Taken before the open, to prove later that the moved files are the originals byte for
        // byte.
        const std::string before = readFile(db());
        const std::string walBefore = readFile(dir / "save.db-wal");

        auto o = SqlitePrefStore::open(dir);
        ASSERT_TRUE(o.store) << o.error;
        ASSERT_EQ(o.notices.size(), 1u);
        EXPECT_NE(o.notices[0].find("moved to"), std::string::npos) << o.notices[0];
        EXPECT_NE(o.notices[0].find("starts fresh"), std::string::npos) << o.notices[0];
        std::vector<fs::path> moved;
        for (const auto& e : fs::directory_iterator(dir)) {
            std::string name = e.path().filename().string();
            // The log and shared-memory files may be moved along with the save; leaving them out
            // makes each moved save count once.
            bool side = name.ends_with("-wal") || name.ends_with("-shm");
            if (name.starts_with("save.db.corrupt-") && !side) moved.push_back(e.path());
        }
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_NE(o.notices[0].find(moved[0].string()), std::string::npos) << o.notices[0];
        EXPECT_EQ(readFile(moved[0]), before);
        // The log must travel under the save's new name plus "-wal". Where there was none, both
        // sides read as empty.
        EXPECT_EQ(readFile(moved[0].string() + "-wal"), walBefore);

        EXPECT_EQ(o.store->size(), 0u);
        o.store->setInt("lvl", 4);
        o.store->commit();
        // Releases the directory so that open() can take it again. As open() accepts no notices,
        // this also shows that the fresh save is not itself moved aside.
        o.store.reset();
        EXPECT_EQ(open()->getInt("lvl"), 4);
    }
}

// A save that may well be good, only not openable by this game now, is left exactly as it is.
TEST_F(SqliteStore, ASaveThatCannotBeOpenedForAReasonOutsideItIsRefusedAndUntouched) {
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* says;
    } cases[] = {
        {"a save from a newer game",
         [&] {
             // The store is closed before the version is raised, so the change is made to a save
             // at rest.
             auto s = open();
             s->setInt("lvl", 3);
             s->commit();
             s.reset();
             Disk(db()).exec("PRAGMA user_version = 7");
         },
         "newer version of the game"},
        {"a save the system will not open", [&] { fs::create_directories(db() / "inside"); },
         "unable to open"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        c.make();
        const bool file = fs::is_regular_file(db());
        // In the second case save.db is a directory, which has no bytes to compare; there only its
        // existence is checked.
        const std::string before = file ? readFile(db()) : "";
        auto o = SqlitePrefStore::open(dir);
        EXPECT_FALSE(o.store);
        EXPECT_NE(o.error.find(c.says), std::string::npos) << o.error;
        if (file) {
            EXPECT_EQ(readFile(db()), before);
        }
        EXPECT_TRUE(fs::exists(db()));
        // No renamed copy may appear either: refusing must not set the save aside.
        for (const auto& e : fs::directory_iterator(dir))
            EXPECT_FALSE(e.path().filename().string().starts_with("save.db.corrupt-"));
    }
}

}  // namespace
