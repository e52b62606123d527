#pragma once
// The cloud document on a WebDAV server, through libcurl. Writes are conditional on the version
// (the ETag) read before them; the last save before the app goes takes a LOCK where the server
// offers one. The password stays inside this object: it is never logged.
#include <memory>
#include <string>
#include <vector>

#include "platform/cloud_store.h"

namespace platform {

struct WebDavOptions {
    std::string url;  // the folder (collection) that holds the document
    std::string user;
    std::string password;
    std::string caFile;  // trusted certificates for a self-signed server; "" for the system's
    long connectSeconds = 10;
    long requestSeconds = 30;  // a whole request, however the server trickles
    long lockSeconds = 30;     // the lifetime asked for a LOCK, should we vanish holding it
    int lockWaitMs = 4000;     // how long the final save waits for another device's lock
};

// Why a cloud_url cannot be used, or "": https only; plain http only to 127.0.0.1 (tests).
std::string cloudUrlProblem(const std::string& url);

// Reads the password file: a regular file that only its owner may read or write (mode 600),
// of one line. Returns false with error set (which never holds the password).
bool readPasswordFile(const std::string& path, std::string& password, std::string& error);

class WebDavStore : public CloudStore {
public:
    WebDavStore(WebDavOptions options, const std::string& documentName);
    ~WebDavStore() override;
    WebDavStore(const WebDavStore&) = delete;
    WebDavStore& operator=(const WebDavStore&) = delete;

    std::string where() const override { return documentUrl_; }
    StoreStatus open() override;
    StoreRead read() override;
    StoreWrite replace(const std::string& text, const std::string& version) override;
    std::string setAside(const std::string& version) override;
    std::unique_ptr<Lock> lock(bool finalSave, StoreStatus& why) override;

    struct Reply;  // one request's outcome

private:
    class DavLock;
    Reply request(const std::string& method, const std::string& url,
                  const std::vector<std::string>& headers, const std::string& body = {});
    void unlock(const std::string& token);

    WebDavOptions options_;
    std::string folderUrl_, documentUrl_;
    void* curl_ = nullptr;   // one connection, kept alive between requests
    bool lockable_ = false;  // the server offers DAV class 2
    std::string heldToken_;  // the lock of this pass, sent with every write
};

}  // namespace platform
