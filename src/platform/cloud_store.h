#pragma once
// Where the cloud document lives: a folder or a WebDAV server. The cloud service's save pass runs
// above this (read with the version, merge, replace only if the version still matches), so both
// sides share the merge, the checks that refuse a hostile document and the recovery. Every call
// blocks and runs on the cloud worker thread only.
#include <atomic>
#include <memory>
#include <string>

namespace platform {

// What went wrong, as the player is told.
enum class CloudProblem {
    None,
    Unreachable,         // no connection, a time-out, the server gone
    WrongPassword,       // the server refused the user name or password
    CertificateRefused,  // the server's certificate is not trusted
    DocumentRefused,     // the document there was refused and set aside
    ServerRefused,       // any other refusal (a full disk, no such folder, an HTTP error)
    Busy,                // another device kept the document locked
};
const char* problemName(CloudProblem p);

// How a call went: problem None is success.
struct StoreStatus {
    CloudProblem problem = CloudProblem::None;
    std::string error;  // for the log; never holds a credential
    bool ok() const { return problem == CloudProblem::None; }
};

struct StoreRead : StoreStatus {
    bool found = false;  // false with ok(): there is no document yet
    std::string text;
    std::string unreadable;  // found, but not to be taken (too long, not a file): why
    std::string version;     // opaque; changes with every write
    bool settled = true;     // false: the version cannot guard a write yet; read again soon
};

struct StoreWrite : StoreStatus {
    bool conflict = false;  // the document changed since it was read: read, merge and try again
};

class CloudStore {
public:
    // Held for one save pass; released when it goes.
    class Lock {
    public:
        virtual ~Lock() = default;
        // True when no other device can write while it is held.
        virtual bool exclusive() const = 0;
    };

    virtual ~CloudStore() = default;
    // The document's place for log lines: a path or a link without credentials.
    virtual std::string where() const = 0;
    // Checks that the place can be used (the folder made, the server answering us).
    virtual StoreStatus open() = 0;
    virtual StoreRead read() = 0;
    // Writes text only if the document is still at version ("" : only if there is none).
    virtual StoreWrite replace(const std::string& text, const std::string& version) = 0;
    // Moves the document at version aside to <name>.rejected-N; returns the new name, or "".
    virtual std::string setAside(const std::string& version) = 0;
    // A lock for one save pass, waiting a bounded time; null when another device keeps it.
    // finalSave: the last pass before the app goes, which must not lose a race.
    virtual std::unique_ptr<Lock> lock(bool finalSave, StoreStatus& why) = 0;
    // Ends a call in flight and every later one soon (the app is closing).
    void abandon() { abandoned_ = true; }
    bool abandoned() const { return abandoned_; }

private:
    std::atomic<bool> abandoned_{false};
};

}  // namespace platform
