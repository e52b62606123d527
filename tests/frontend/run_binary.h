#pragma once
// Runs the real game binary headless on a script and collects its output.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace testing_support {

struct Run {
    int exitCode = -1;
    std::string out, err;
    std::vector<nlohmann::json> dumps;  // every stdout line that is a JSON object
};

class TempDir {
public:
    TempDir() {
        char tmpl[] = "/tmp/eggfarm-test-XXXXXX";
        path_ = mkdtemp(tmpl);
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

inline Run runGame(const std::string& args, const std::string& script) {
    TempDir tmp;
    std::string scriptPath = tmp.path() + "/script.txt", errPath = tmp.path() + "/stderr.txt";
    std::ofstream(scriptPath) << script;
    std::string cmd = std::string(EGGFARM_BINARY) + " --headless " + args + " --script " +
                      scriptPath + " 2>" + errPath;
    Run r;
    FILE* p = popen(cmd.c_str(), "r");
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream e(errPath);
    r.err.assign(std::istreambuf_iterator<char>(e), {});
    size_t pos = 0;
    while (pos < r.out.size()) {
        size_t end = r.out.find('\n', pos);
        if (end == std::string::npos) end = r.out.size();
        auto j = nlohmann::json::parse(r.out.substr(pos, end - pos), nullptr, false);
        if (j.is_object()) r.dumps.push_back(j);
        pos = end + 1;
    }
    return r;
}

// Runs a script of tests/scenarios/ on a fresh save; a run that ends without `dumps` dumps fails
// the test and throws.
inline std::vector<nlohmann::json> runScenario(const std::string& name, size_t dumps) {
    std::ifstream in(std::string(EGGFARM_TEST_SCENARIOS) + "/" + name);
    std::stringstream script;
    script << in.rdbuf();
    EXPECT_FALSE(script.str().empty()) << name;
    TempDir data;
    Run r = runGame("--data-dir " + data.path(), script.str());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.dumps.size(), dumps) << r.err;
    if (r.dumps.size() != dumps) throw std::runtime_error(name + " did not run through");
    return r.dumps;
}

// A saved amount in a dump; a key never written reads as 0, as in the store.
inline float amount(const nlohmann::json& dump, const char* key) {
    return dump["prefs"].value(key, 0.0f);
}

}  // namespace testing_support
