// What the end-of-frame commit of the save costs: a frame that changed ten keys, a frame that
// wrote ten keys with the values they already had, and a frame that changed nothing; and the
// spread of 20,000 changing frames in a row, up to the longest, which is what a player feels.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/sqlite_pref_store.h"

namespace {

// A store on a fresh temporary directory, removed afterwards.
class TempSave {
public:
    TempSave() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "eggbench-XXXXXX").string();
        dir_ = mkdtemp(tmpl.data()) ? tmpl : std::string();
        auto opened = platform::SqlitePrefStore::open(dir_);
        store_ = std::move(opened.store);
        error_ = opened.error;
    }
    ~TempSave() {
        store_.reset();
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }
    platform::SqlitePrefStore* store() { return store_.get(); }
    const std::string& error() const { return error_; }

private:
    std::string dir_;
    std::string error_;
    std::unique_ptr<platform::SqlitePrefStore> store_;
};

// Ten keys of the kinds a busy farm frame changes: amounts, levels and display strings.
void writeFrame(platform::SqlitePrefStore& s, int n) {
    const float f = static_cast<float>(n);
    s.setFloat("egg", f * 1.5f);
    s.setFloat("goldegg", f);
    s.setFloat("miktar", f + 1.0f);
    s.setFloat("taptoplam", f + 2.0f);
    s.setInt("lvl", n);
    s.setInt("bekleme", n % 10);
    s.setInt("taplvl", n + 1);
    s.setString("price", std::to_string(n) + "K");
    s.setString("chickmiktar", std::to_string(n + 1));
    s.setString("dateQuit", "12/23/2026 10:00:" + std::to_string(n % 60));
}

void run(benchmark::State& state, bool write, bool change) {
    TempSave save;
    if (!save.store()) {
        state.SkipWithError(save.error().c_str());
        return;
    }
    auto& s = *save.store();
    int n = 0;
    writeFrame(s, n);
    s.commit();
    for (auto _ : state) {
        if (change) ++n;
        if (write) writeFrame(s, n);
        s.commit();
    }
    if (!s.lastError().empty()) state.SkipWithError(s.lastError().c_str());
}

void BM_CommitFrameOfTenChangedKeys(benchmark::State& state) {
    run(state, true, true);
}
void BM_CommitFrameOfTenUnchangedKeys(benchmark::State& state) {
    run(state, true, false);
}
void BM_CommitFrameWithoutWrites(benchmark::State& state) {
    run(state, false, false);
}

// One iteration is 20,000 frames, each timed on its own, with half a millisecond between them
// for the rest of a frame (a real one leaves about 16): the background checkpoint needs the
// pauses, as it has them in play.
void BM_CommitSpreadOver20000Frames(benchmark::State& state) {
    TempSave save;
    if (!save.store()) return state.SkipWithError(save.error().c_str());
    auto& s = *save.store();
    std::vector<double> us(20000);
    for (auto _ : state) {
        for (size_t i = 0; i < us.size(); ++i) {
            writeFrame(s, static_cast<int>(i));
            auto t = std::chrono::steady_clock::now();
            s.commitFrame();
            us[i] = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t)
                        .count();
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    }
    if (!s.lastError().empty()) return state.SkipWithError(s.lastError().c_str());
    std::sort(us.begin(), us.end());
    state.counters["p50_us"] = us[us.size() / 2];
    state.counters["p99_us"] = us[us.size() * 99 / 100];
    state.counters["max_us"] = us.back();
}
BENCHMARK(BM_CommitSpreadOver20000Frames)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_CommitFrameOfTenChangedKeys);
BENCHMARK(BM_CommitFrameOfTenUnchangedKeys);
BENCHMARK(BM_CommitFrameWithoutWrites);

}  // namespace
