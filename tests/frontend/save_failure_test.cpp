// The save failing under the running game: the player is told, the store retries, and a quit
// that leaves progress unsaved says so and fails.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sstream>

#include "app/app.h"
#include "i18n/texts.h"
#include "run_binary.h"
#include "script/headless.h"

namespace {

using testing_support::TempDir;

// Another connection holding the write lock: every commit of the game fails as on a full disk.
class Blocker {
public:
    explicit Blocker(const std::string& db) { sqlite3_open(db.c_str(), &db_); }
    ~Blocker() { sqlite3_close(db_); }
    void hold() { exec("BEGIN IMMEDIATE"); }
    void release() { exec("COMMIT"); }

private:
    void exec(const char* sql) {
        ASSERT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db_);
    }
    sqlite3* db_ = nullptr;
};

int run(app::App& app, const std::string& script, std::string* err = nullptr) {
    std::istringstream in(script);
    std::ostringstream out, errs;
    int code = script::runHeadless(app, in, out, errs);
    if (err) *err = errs.str();
    return code;
}

TEST(SaveFailure, TheNoticeStaysWhileCommitsFailAndAQuitLeavingProgressUnsavedFails) {
    TempDir data;
    app::Options opt;
    opt.headless = true;
    opt.dataDir = data.path();
    opt.cloudDir = data.path() + "/cloud";
    opt.timeServer = "127.0.0.1:9";
    opt.assetsDir = EGGFARM_SOURCE_ASSETS;
    app::App app(opt);
    ASSERT_TRUE(app.boot()) << app.error();
    ASSERT_EQ(run(app, "wait 1\n"), 0);
    engine::Object* notice = app.engine().scene()->find("saveFailed");
    ASSERT_TRUE(notice);
    EXPECT_FALSE(notice->activeSelf);

    Blocker disk(data.path() + "/save.db");
    disk.hold();
    ASSERT_EQ(run(app, "set egg float 77\nframes 2\n"), 3);
    EXPECT_TRUE(notice->activeSelf);
    EXPECT_EQ(notice->text, i18n::texts::notSaving.en);
    app.store().setInt("dil", 1);
    run(app, "frames 1\n");
    EXPECT_TRUE(notice->activeSelf);  // still failing, now in Turkish
    EXPECT_EQ(notice->text, i18n::texts::notSaving.tr);

    disk.release();
    EXPECT_EQ(run(app, "frames 1\n"), 0);  // the retry lands: nothing is lost
    EXPECT_FALSE(notice->activeSelf);
    EXPECT_EQ(app.unsavedError(), "");

    disk.hold();
    std::string err;
    EXPECT_EQ(run(app, "set egg float 88\nquit\n", &err), 3);
    EXPECT_NE(err.find("not saved"), std::string::npos) << err;
    disk.release();
}

}  // namespace
