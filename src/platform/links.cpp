/*
 * Decides whether a link may be opened by cutting it into scheme, authority and the rest, then
 * checking the host and port strictly. Anything outside the accepted form is refused, never
 * repaired.
 */
#include "platform/links.h"

#include <cctype>
#include <cstdlib>
#include <string_view>

namespace platform {

namespace {

constexpr std::string_view kScheme = "https://";
constexpr size_t kMaxLinkBytes = 2048;

bool hostNameOk(std::string_view host) {
    if (host.empty() || host.size() > 253 || host.front() == '.' || host.back() == '.' ||
        host.find("..") != std::string_view::npos)
        return false;
    for (char c : host)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.') return false;
    return true;
}

bool portOk(std::string_view port) {
    if (port.empty() || port.size() > 5) return false;
    for (char c : port)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    // At most five digits reach this point, so the value cannot overflow an int.
    int n = std::atoi(std::string(port).c_str());
    return n >= 1 && n <= 65535;
}

}  // namespace

bool isOpenableLink(const std::string& url) {
    if (url.size() > kMaxLinkBytes || !url.starts_with(kScheme)) return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    std::string_view rest = std::string_view(url).substr(kScheme.size());
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.find('@') != std::string_view::npos) return false;
    size_t colon = authority.find(':');
    if (colon != std::string_view::npos && !portOk(authority.substr(colon + 1))) return false;
    return hostNameOk(authority.substr(0, colon));
}

}  // namespace platform
