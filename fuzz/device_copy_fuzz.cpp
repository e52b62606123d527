// The device's own copy of the cloud save, read at start-up as the game does: from a file,
// through the value rules; whatever it holds, the service starts.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/registry.h"
#include "game/value_limits.h"
#include "persistence/cloud_variables.h"
#include "persistence/value_rules.h"
#include "platform/cloud_service.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string dir = [] {
        char tmpl[] = "/tmp/eggfarm-fuzz-XXXXXX";
        return std::string(mkdtemp(tmpl));
    }();
    const std::string path = dir + "/cloud-local.json";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    platform::CloudService::Config c;
    c.cloudDir = dir + "/cloud";
    c.localPath = path;
    c.utcNow = [] { return 1.8e9; };
    c.reachable = [] { return false; };
    c.post = [](std::function<void()>) {};
    c.vet = [limits = game::valueLimits(game::shippedBalances(EGGFARM_SOURCE_ASSETS))](
                const platform::CloudDocument& doc) {
        return persistence::vetCloudDocument(doc, limits);
    };
    platform::CloudService cloud(std::move(c));
    persistence::CloudVariables::declareAll(cloud);
    cloud.openLocalCopy();
    cloud.setFloat("egg", cloud.getFloat("egg") + 1);
    cloud.shutdown();
    return 0;
}
