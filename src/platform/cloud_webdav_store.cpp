/*
 * Keeps the cloud document as one file in a WebDAV folder, speaking HTTP through a libcurl that is
 * loaded at run time. open() comes first, since it creates the handle without which request()
 * sends nothing. The store's calls all go through request(), whose callbacks fill a Reply; the
 * caller then judges its HTTP status, 0 meaning no answer. ETags serve as versions: read() hands
 * one out, and replace() and setAside() send it back as a condition. A DavLock puts its token in
 * heldToken_, which those two add to their requests. The link check and the password reader also
 * build for the browser.
 */
#include "platform/cloud_webdav_store.h"

#ifndef __EMSCRIPTEN__  // a browser has no libcurl: its build has no WebDAV store yet
#include <curl/curl.h>
#include <dlfcn.h>
#endif
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/cloud_document.h"

namespace platform {

namespace {

#ifndef __EMSCRIPTEN__
constexpr const char* kLockBody =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
    "<D:lockinfo xmlns:D=\"DAV:\"><D:lockscope><D:exclusive/></D:lockscope>"
    "<D:locktype><D:write/></D:locktype><D:owner>eggfarm</D:owner></D:lockinfo>";
// Asks for a single property to keep the answer small: open() looks only at the status, not at the
// XML.
constexpr const char* kPropfindBody =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
    "<D:propfind xmlns:D=\"DAV:\"><D:prop><D:resourcetype/></D:prop></D:propfind>";
#endif
constexpr size_t kMaxPasswordBytes = 4096;

// The host part of an http(s) link, or "" when the link has none.
std::string hostOf(const std::string& url, const std::string& scheme) {
    // Matches at position 0 only and minds the case, so a link with its scheme in capitals yields
    // no host.
    if (url.rfind(scheme, 0) != 0) return "";
    std::string rest = url.substr(scheme.size());
    // The authority ends at the first slash, question mark or hash; with none of them,
    // find_first_of gives npos and the whole rest is taken.
    std::string authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.find('@') != std::string::npos) return "";  // credentials have their settings
    // An IPv6 host has colons of its own, so it is cut after the bracket: [::1]:8443 gives [::1].
    // Without a closing bracket npos + 1 wraps to 0, and the empty result counts as no host.
    if (!authority.empty() && authority[0] == '[')
        return authority.substr(0, authority.find(']') + 1);
    return authority.substr(0, authority.find(':'));
}

#ifndef __EMSCRIPTEN__
// libcurl and its TLS stack are a fifth of a window's memory: they are loaded on the cloud
// worker when the WebDAV store first opens, and never in a game without a cloud link.
struct Curl {
    CURLcode (*globalInit)(long);
    CURL* (*easyInit)();
    void (*easyCleanup)(CURL*);
    void (*easyReset)(CURL*);
    // Variadic, so the compiler converts nothing to the type an option expects: numbers must be
    // passed as long or curl_off_t, hence the 1L, 0L and casts in request().
    CURLcode (*easySetopt)(CURL*, CURLoption, ...);
    CURLcode (*easyPerform)(CURL*);
    CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...);
    const char* (*easyStrerror)(CURLcode);
    curl_slist* (*slistAppend)(curl_slist*, const char*);
    void (*slistFreeAll)(curl_slist*);
};

// Looks up one function and casts it to the field's type, so a field's signature must match
// libcurl's own. Only the first missing name is kept in error.
template <typename F>
bool resolve(void* lib, const char* name, F& f, std::string& error) {
    f = reinterpret_cast<F>(dlsym(lib, name));
    if (!f && error.empty()) error = std::string("libcurl.so.4 lacks ") + name;
    return f != nullptr;
}

// The library's functions, or null with why set; loaded once, never unloaded.
const Curl* loadCurl(std::string& why) {
    static std::string error;
    // The static initialiser runs once, even with several threads calling. A failure is remembered
    // like a success: later calls return null with the same error and do not try again.
    static const Curl* loaded = []() -> const Curl* {
        void* lib = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            const char* e = dlerror();
            error = std::string("cannot load libcurl.so.4: ") + (e ? e : "not found");
            return nullptr;
        }
        // Static because the returned pointer is used for the rest of the run.
        static Curl c{};
        bool all = resolve(lib, "curl_global_init", c.globalInit, error) &&
                   resolve(lib, "curl_easy_init", c.easyInit, error) &&
                   resolve(lib, "curl_easy_cleanup", c.easyCleanup, error) &&
                   resolve(lib, "curl_easy_reset", c.easyReset, error) &&
                   resolve(lib, "curl_easy_setopt", c.easySetopt, error) &&
                   resolve(lib, "curl_easy_perform", c.easyPerform, error) &&
                   resolve(lib, "curl_easy_getinfo", c.easyGetinfo, error) &&
                   resolve(lib, "curl_easy_strerror", c.easyStrerror, error) &&
                   resolve(lib, "curl_slist_append", c.slistAppend, error) &&
                   resolve(lib, "curl_slist_free_all", c.slistFreeAll, error);
        if (!all) return nullptr;
        // Must succeed before any easy handle is made; running it inside the one-time initialiser
        // keeps that order.
        if (c.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            error = "libcurl.so.4 did not initialise";
            return nullptr;
        }
        return &c;
    }();
    why = error;
    return loaded;
}

// Returns the value of a header line if it is the one named, else "". The name includes its colon
// and is compared without regard to case, as HTTP asks. With "ETag:", the line etag: "a1" plus its
// line end gives "a1" with the quotes kept, which If-Match needs. An empty value looks the same as
// another header.
std::string trimmedHeader(const char* data, size_t size, const char* name) {
    std::string line(data, size);
    size_t n = std::char_traits<char>::length(name);
    if (line.size() <= n || strncasecmp(line.c_str(), name, n) != 0) return "";
    std::string value = line.substr(n);
    size_t a = value.find_first_not_of(" \t");
    size_t b = value.find_last_not_of(" \t\r\n");
    return a == std::string::npos ? "" : value.substr(a, b - a + 1);
}

// Separates certificate trouble, which the player is told about by its own name, from everything
// else: time-outs, failed look-ups and aborted calls all become Unreachable.
CloudProblem problemOfCurl(CURLcode code) {
    switch (code) {
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_ISSUER_ERROR:
            return CloudProblem::CertificateRefused;
        default:
            return CloudProblem::Unreachable;
    }
}

}  // namespace

struct WebDavStore::Reply {
    long status = 0;  // 0: no answer
    CURLcode code = CURLE_OK;
    // Tells a stop made by onBody at the cap from a real write error, as curl reports both with
    // the same code.
    bool tooLong = false;
    std::string body, etag, lockToken, dav;
    std::string error;  // for the log
    size_t cap = cloud_limits::kMaxDocumentBytes;
};

namespace {

// Called by curl for each piece of the body. Returning less than it was given makes curl end with
// CURLE_WRITE_ERROR; a body of exactly cap bytes still passes.
size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* r = static_cast<WebDavStore::Reply*>(user);
    size_t n = size * count;
    if (r->body.size() + n > r->cap) {
        r->tooLong = true;
        return 0;  // ends the transfer: an endless answer stops at the cap
    }
    r->body.append(data, n);
    return n;
}

// Called once per header line, and must return the full length or curl aborts the transfer. A
// repeated ETag or Lock-Token replaces the earlier one, while DAV lines are joined, since a server
// may spread its classes over several.
size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto* r = static_cast<WebDavStore::Reply*>(user);
    size_t n = size * count;
    if (auto v = trimmedHeader(data, n, "ETag:"); !v.empty()) r->etag = v;
    if (auto v = trimmedHeader(data, n, "Lock-Token:"); !v.empty()) r->lockToken = v;
    if (auto v = trimmedHeader(data, n, "DAV:"); !v.empty()) r->dav += v + ",";
    return n;
}

// A nonzero return makes curl abort the transfer, which is how abandon() on another thread ends a
// request in flight. The pointer must have been stored as a CloudStore*, because the void* cast
// back adjusts nothing.
int onProgress(void* store, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<CloudStore*>(store)->abandoned() ? 1 : 0;
}

// Only for replies the caller has already judged a failure: it never returns success, even for a
// 200. The curl code counts only when there is no status.
StoreStatus statusOf(const WebDavStore::Reply& r, const std::string& what) {
    if (r.status == 0) return {problemOfCurl(r.code), what + ": " + r.error};
    if (r.status == 401)
        return {CloudProblem::WrongPassword,
                what + ": the server refused the user name or password (401)"};
    return {CloudProblem::ServerRefused,
            what + ": the server answered " + std::to_string(r.status)};
}

#endif
}  // namespace

std::string cloudUrlProblem(const std::string& url) {
    if (!hostOf(url, "https://").empty()) return "";
    // Basic authentication sends the password readable, so plain http is limited to this machine.
    // The comparison is exact: the name localhost is refused.
    if (hostOf(url, "http://") == "127.0.0.1") return "";
    return "must be an https:// link with a host (plain http only to 127.0.0.1) and no user or "
           "password in it";
}

// Sets password only on success; otherwise it is left untouched and error says why.
bool readPasswordFile(const std::string& path, std::string& password, std::string& error) {
    error.clear();
    // O_NONBLOCK keeps the open from hanging when the path is a named pipe. The checks below use
    // the open descriptor, so they concern the very file that is read.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = "cannot open " + path;
        return false;
    }
    struct stat st {};
    std::string text;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = path + " is not a regular file";
    } else if ((st.st_mode & 077) != 0) {
        // Any bit for group or others refuses the file: mode 640 leaves 040 after the mask, mode
        // 600 leaves 0.
        error = path + " may be read by others: make it mode 600 (chmod 600 " + path + ")";
    } else if (static_cast<size_t>(st.st_size) > kMaxPasswordBytes) {
        error = path + " is longer than a password";
    } else {
        char buf[kMaxPasswordBytes + 1];
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) error = "cannot read " + path;
        if (n > 0) text.assign(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    // Tested only after the close, so that the failures above release the descriptor too.
    if (!error.empty()) return false;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    // Line ends were stripped only at the end, so a break still present means a second line.
    // Spaces are kept as part of the password.
    if (text.empty() || text.find_first_of("\r\n") != std::string::npos) {
        error = path + " must hold the password on one line";
        return false;
    }
    password = std::move(text);
    return true;
}

#ifndef __EMSCRIPTEN__
// ---------------------------------------------------------------- the store

class WebDavStore::DavLock : public CloudStore::Lock {
public:
    // Publishes the token for the length of the pass: the server refuses a PUT or MOVE on a locked
    // document that does not carry it. The raw pointer means the store must outlive the lock.
    DavLock(WebDavStore* store, std::string token) : store_(store), token_(std::move(token)) {
        if (store_) store_->heldToken_ = token_;
    }
    ~DavLock() override {
        if (store_) store_->unlock(token_);
    }
    DavLock(const DavLock&) = delete;
    DavLock& operator=(const DavLock&) = delete;
    bool exclusive() const override { return store_ != nullptr; }

private:
    WebDavStore* store_;  // null: no lock taken (conditional writes guard the pass)
    std::string token_;
};

WebDavStore::WebDavStore(WebDavOptions options, const std::string& documentName)
    : options_(std::move(options)) {
    folderUrl_ = options_.url;
    // The slash is needed both to append the document's name and for setAside(), which cuts the
    // folder's length off a link to get the bare name.
    if (folderUrl_.empty() || folderUrl_.back() != '/') folderUrl_ += '/';
    documentUrl_ = folderUrl_ + documentName;
}

WebDavStore::~WebDavStore() {
    std::string unused;
    // A handle exists only if loadCurl() succeeded earlier, so its result cannot be null here.
    if (curl_) loadCurl(unused)->easyCleanup(static_cast<CURL*>(curl_));
}

// Sends one request and blocks until it ends. Every failure to get a full answer comes back as
// status 0 with code and error set, except a body over the cap, which sets tooLong and keeps the
// status.
WebDavStore::Reply WebDavStore::request(const std::string& method, const std::string& url,
                                        const std::vector<std::string>& headers,
                                        const std::string& body) {
    Reply r;
    auto* c = static_cast<CURL*>(curl_);
    std::string unused;
    const Curl* api = c ? loadCurl(unused) : nullptr;
    if (!api || abandoned()) {
        r.code = CURLE_ABORTED_BY_CALLBACK;
        r.error = "the request was not sent";
        return r;
    }
    // Clears the options of the previous request, such as the NOBODY of a HEAD, but keeps the open
    // connection for reuse.
    api->easyReset(c);
    char errorText[CURL_ERROR_SIZE] = {};
    api->easySetopt(c, CURLOPT_URL, url.c_str());
    api->easySetopt(c, CURLOPT_ERRORBUFFER, errorText);
    // Keeps curl from using signals for its time-outs, which would be unsound on a worker thread.
    api->easySetopt(c, CURLOPT_NOSIGNAL, 1L);
    api->easySetopt(c, CURLOPT_PROTOCOLS_STR, "https,http");
    // A redirect is not followed: the 3xx comes back as the status and ends as a ServerRefused.
    api->easySetopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    api->easySetopt(c, CURLOPT_CONNECTTIMEOUT, options_.connectSeconds);
    api->easySetopt(c, CURLOPT_TIMEOUT, options_.requestSeconds);
    api->easySetopt(c, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
    api->easySetopt(c, CURLOPT_USERNAME, options_.user.c_str());
    api->easySetopt(c, CURLOPT_PASSWORD, options_.password.c_str());
    if (!options_.caFile.empty()) api->easySetopt(c, CURLOPT_CAINFO, options_.caFile.c_str());
    api->easySetopt(c, CURLOPT_WRITEFUNCTION, onBody);
    api->easySetopt(c, CURLOPT_WRITEDATA, &r);
    api->easySetopt(c, CURLOPT_HEADERFUNCTION, onHeader);
    api->easySetopt(c, CURLOPT_HEADERDATA, &r);
    // Curl leaves the progress callback off by default; without this line onProgress would never
    // run.
    api->easySetopt(c, CURLOPT_NOPROGRESS, 0L);
    api->easySetopt(c, CURLOPT_XFERINFOFUNCTION, onProgress);
    api->easySetopt(c, CURLOPT_XFERINFODATA, static_cast<CloudStore*>(this));
    api->easySetopt(c, CURLOPT_CUSTOMREQUEST, method.c_str());
    // CUSTOMREQUEST changes only the verb, so curl must also be told that a HEAD answer has no
    // body, or it would wait for one.
    if (method == "HEAD") api->easySetopt(c, CURLOPT_NOBODY, 1L);
    if (!body.empty() || method == "PUT") {
        // Curl does not copy this data, so body must live until easyPerform returns. An empty PUT
        // comes here too, to send a length of 0.
        api->easySetopt(c, CURLOPT_POSTFIELDS, body.data());
        api->easySetopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    }
    curl_slist* list = nullptr;
    for (const auto& h : headers) list = api->slistAppend(list, h.c_str());
    list = api->slistAppend(list, "Expect:");  // no 100-continue round trip for a small body
    api->easySetopt(c, CURLOPT_HTTPHEADER, list);
    r.code = api->easyPerform(c);
    api->slistFreeAll(list);
    if (r.code == CURLE_OK || (r.code == CURLE_WRITE_ERROR && r.tooLong))
        api->easyGetinfo(c, CURLINFO_RESPONSE_CODE, &r.status);
    if (r.code != CURLE_OK && !r.tooLong) {
        // Drops a status already received when the transfer broke afterwards: a 200 cut off
        // halfway must not pass as a whole document.
        r.status = 0;
        r.error = errorText[0] ? errorText : api->easyStrerror(r.code);
    }
    return r;
}

StoreStatus WebDavStore::open() {
    if (!curl_) {
        std::string why;
        const Curl* api = loadCurl(why);
        if (!api) return {CloudProblem::Unreachable, why};
        curl_ = api->easyInit();
        if (!curl_) return {CloudProblem::Unreachable, "libcurl.so.4 gave no connection handle"};
    }
    Reply options = request("OPTIONS", folderUrl_, {});
    if (options.status < 200 || options.status > 299)
        return statusOf(options, "OPTIONS " + folderUrl_);
    // Class 2 in the DAV header announces locking. A server that answers just 1 leaves this false,
    // and lock() then relies on conditional writes.
    lockable_ = options.dav.find('2') != std::string::npos;
    Reply found = request("PROPFIND", folderUrl_, {"Depth: 0", "Content-Type: application/xml"},
                          kPropfindBody);
    // 207 is WebDAV's multi-status answer, the success code of PROPFIND; Depth 0 limits the
    // question to the folder itself.
    if (found.status == 207) return {};
    if (found.status == 404) {
        Reply made = request("MKCOL", folderUrl_, {});
        if (made.status == 201) return {};
        // Another device may have made it meanwhile (Apache then says 403 or 405).
        Reply again = request("PROPFIND", folderUrl_, {"Depth: 0", "Content-Type: application/xml"},
                              kPropfindBody);
        if (again.status == 207) return {};
        // Reports the failed MKCOL, not the second look, since its status tells why the folder
        // could not be made.
        return statusOf(made, "MKCOL " + folderUrl_);
    }
    return statusOf(found, "PROPFIND " + folderUrl_);
}

StoreRead WebDavStore::read() {
    StoreRead out;
    Reply r = request("GET", documentUrl_, {});
    // No document yet is a success: found stays false and the problem stays None.
    if (r.status == 404) return out;
    if (r.tooLong) {
        out.found = true;
        out.version = r.etag;
        out.unreadable = "the server's answer is longer than " +
                         std::to_string(cloud_limits::kMaxDocumentBytes) + " bytes";
        return out;
    }
    if (r.status != 200) {
        static_cast<StoreStatus&>(out) = statusOf(r, "GET " + documentUrl_);
        return out;
    }
    out.found = true;
    out.text = std::move(r.body);
    out.version = r.etag;
    // Apache gives a weak tag for about a second after a write; If-Match refuses it.
    out.settled = out.version.rfind("W/", 0) != 0;
    return out;
}

// Stores the text under a condition drawn from version, so that a write by another device in
// between shows up as a conflict instead of being overwritten.
StoreWrite WebDavStore::replace(const std::string& text, const std::string& version) {
    StoreWrite w;
    std::vector<std::string> headers = {"Content-Type: application/json"};
    // A weak tag never matches If-Match: the pass reads again until the tag is strong, and on
    // its last try writes unconditioned (the next pass's merge heals a race lost then).
    if (version.empty())
        headers.push_back("If-None-Match: *");
    else if (version.rfind("W/", 0) != 0)
        headers.push_back("If-Match: " + version);
    // The token still has the angle brackets it came with in the Lock-Token header, as the If
    // header requires.
    if (!heldToken_.empty()) headers.push_back("If: (" + heldToken_ + ")");
    Reply r = request("PUT", documentUrl_, headers, text);
    if (r.status == 200 || r.status == 201 || r.status == 204) return w;
    // 412 means the ETag condition failed, 423 that another device holds a lock. Both are reported
    // as a conflict with problem None, so the caller can read and merge again.
    if (r.status == 412 || r.status == 423) {
        w.conflict = true;
        return w;
    }
    static_cast<StoreStatus&>(w) = statusOf(r, "PUT " + documentUrl_);
    return w;
}

std::string WebDavStore::setAside(const std::string& version) {
    for (int n = 1; n <= 100; ++n) {
        std::string aside = documentUrl_ + ".rejected-" + std::to_string(n);
        Reply taken = request("HEAD", aside, {});
        // Without an answer further numbers would fare no better, so it gives up rather than try
        // up to 100 times.
        if (taken.status == 0) return "";
        // Only a 404 proves the name free; any other status counts as taken.
        if (taken.status != 404) continue;
        // Overwrite: F makes the server refuse the move if another device took the name after the
        // HEAD.
        std::vector<std::string> headers = {"Destination: " + aside, "Overwrite: F"};
        if (!version.empty() && version.rfind("W/", 0) != 0)
            headers.push_back("If-Match: " + version);
        if (!heldToken_.empty()) headers.push_back("If: (" + heldToken_ + ")");
        Reply r = request("MOVE", documentUrl_, headers);
        bool moved = r.status == 201 || r.status == 204;
        return moved ? aside.substr(folderUrl_.size()) : "";
    }
    return "";
}

std::unique_ptr<CloudStore::Lock> WebDavStore::lock(bool finalSave, StoreStatus& why) {
    // Between passes, conditional writes guard the document; the last save before the app
    // goes must not lose a race, so it locks where the server can (If-Match alone is not
    // atomic on every server).
    if (!finalSave || !lockable_) return std::make_unique<DavLock>(nullptr, "");
    Reply head = request("HEAD", documentUrl_, {});
    if (head.status == 404)
        return std::make_unique<DavLock>(nullptr, "");  // a LOCK would make an empty one
    auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(options_.lockWaitMs);
    // Tries first and checks the deadline afterwards, so there is always one attempt and the wait
    // may overrun. With lockWaitMs at 1000 and instant answers, the tries fall at 0, 50, 150, 350,
    // 750 and 1550 ms.
    for (int wait = 50;; wait = std::min(wait * 2, 800)) {
        Reply r = request("LOCK", documentUrl_,
                          {"Timeout: Second-" + std::to_string(options_.lockSeconds),
                           "Content-Type: application/xml", "Depth: 0"},
                          kLockBody);
        // A lock without its token could be neither used nor released, so it does not count as
        // taken.
        if ((r.status == 200 || r.status == 201) && !r.lockToken.empty())
            return std::make_unique<DavLock>(this, r.lockToken);
        // Only 423 is worth waiting for; any other failure ends the loop at once.
        if (r.status != 423 || abandoned() || std::chrono::steady_clock::now() > deadline) {
            why = r.status == 423 ? StoreStatus{CloudProblem::Busy,
                                                "the cloud document stays locked by another device"}
                                  : statusOf(r, "LOCK " + documentUrl_);
            return nullptr;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(wait));
    }
}

void WebDavStore::unlock(const std::string& token) {
    // Cleared first, so no later request carries a token that is being given up, whatever the
    // UNLOCK returns.
    heldToken_.clear();
    // A lock left behind by a closing app lapses after its lifetime.
    request("UNLOCK", documentUrl_, {"Lock-Token: " + token});
}

#endif  // __EMSCRIPTEN__

}  // namespace platform
