#include "web/page_clock.h"

#include <emscripten.h>

#include <cstdlib>
#include <string>

namespace web {

namespace {

// A HEAD request for the page's own address that no cache may answer, made synchronously on the
// clock's thread (a worker, where that is allowed); "!" and the reason when there is no answer.
// clang-format off
EM_JS(char*, pageDateHeader, (const char* page, double timeoutSeconds), {
    var text;
    try {
        if (typeof XMLHttpRequest === "undefined") throw new Error("no web page to ask");
        var url = UTF8ToString(page).split("#")[0].split("?")[0] + "?clock=" + Date.now();
        var xhr = new XMLHttpRequest();
        xhr.open("HEAD", url, false);
        xhr.timeout = timeoutSeconds * 1000;
        xhr.setRequestHeader("Cache-Control", "no-cache, no-store");
        xhr.send();
        var date = xhr.getResponseHeader("Date");
        text = date === null ? "!the reply has no Date header" : date;
    } catch (e) {
        text = "!" + (e && e.message ? e.message : String(e));
    }
    var size = lengthBytesUTF8(text) + 1;
    var out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});
EM_JS(char*, pageHref, (), {
    var text = typeof location !== "undefined" ? location.href : "";
    var size = lengthBytesUTF8(text) + 1;
    var out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});
// clang-format on

std::string taken(char* raw) {
    std::string text = raw ? raw : "";
    std::free(raw);
    return text;
}

}  // namespace

std::string pageAddress() {
    return taken(pageHref());
}

persistence::TimeCal::Reading readPageDate(const std::string& page, double timeoutSeconds) {
    std::string header = taken(pageDateHeader(page.c_str(), timeoutSeconds));
    if (header.empty()) return {std::nullopt, "no answer"};
    if (header[0] == '!') return {std::nullopt, header.substr(1)};
    auto t = persistence::parseHttpDate(header);
    if (!t) return {std::nullopt, "the Date header is not a date: '" + header + "'"};
    return {t, ""};
}

}  // namespace web
