#pragma once
// The one check of an outside link before the game opens it or accepts it in the settings.
#include <string>

namespace platform {

// An https link with a host name (letters, digits, '-' and '.', with an optional port), no user
// part, and no spaces or control characters anywhere.
bool isOpenableLink(const std::string& url);

}  // namespace platform
