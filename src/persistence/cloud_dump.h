#pragma once
// The cloud's member of the headless dump: every cloud variable, the achievements by the game's
// names, the best rebirth score and whether the service is signed in.
#include <nlohmann/json.hpp>

#include "platform/cloud_service.h"
#include "platform/settings.h"

namespace persistence {

nlohmann::json cloudDump(const platform::CloudService& cloud, const platform::Settings& settings);

}  // namespace persistence
