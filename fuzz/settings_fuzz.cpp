// The settings file: errors that name the setting, or settings the game can use.
#include <cstdint>
#include <string>

#include "platform/links.h"
#include "platform/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto r = platform::parseSettings(std::string(reinterpret_cast<const char*>(data), size));
    if (!r.errors.empty()) return 0;
    const auto& s = r.settings;
    if (!platform::isOpenableLink(s.chatInviteUrl) || !platform::isOpenableLink(s.membershipUrl) ||
        s.timeServerPort < 1 || s.timeServerPort > 65535 || s.timeServerHost.empty())
        __builtin_trap();
    return 0;
}
