/*
 * Resolves a host, tries its addresses in turn until one connects, then collects bytes until the
 * server closes the connection. Sockets are non-blocking, and the waiting for connect and read
 * happens in poll against a steady-clock deadline, so a changed system clock cannot stretch or cut
 * a timeout. Failures come back as text in the reply, not as exceptions.
 */
#include "platform/net_daytime.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

// Owns the descriptor, so each early return or continue closes it; copying is barred because two
// owners would close it twice.
class Socket {
public:
    explicit Socket(int fd) : fd_(fd) {}
    ~Socket() {
        if (fd_ >= 0) ::close(fd_);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

Clock::time_point deadlineAfter(double seconds) {
    return Clock::now() +
           std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

// Waits for the events until the deadline; false on timeout or error.
bool waitFor(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        // Worked out afresh on each turn, so a signal that interrupts poll does not restart the
        // full wait.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return false;
        pollfd p{fd, events, 0};
        int n = ::poll(&p, 1, static_cast<int>(left.count()));
        // Also true when poll reports only an error or hang-up; the caller's next socket call
        // finds out which.
        if (n > 0) return true;
        if (n == 0) return false;
        if (errno != EINTR) return false;
    }
}

// Connects a non-blocking socket to one address before the deadline.
bool connectBefore(int fd, const addrinfo& a, Clock::time_point deadline, std::string& error) {
    if (::connect(fd, a.ai_addr, a.ai_addrlen) == 0) return true;
    // A non-blocking connect normally reports EINPROGRESS and finishes later; any other error is
    // final.
    if (errno != EINPROGRESS) {
        error = std::string("cannot connect: ") + std::strerror(errno);
        return false;
    }
    if (!waitFor(fd, POLLOUT, deadline)) {
        error = "connect timed out";
        return false;
    }
    // Writable means only that the attempt has ended. SO_ERROR tells whether it succeeded.
    int soError = 0;
    socklen_t len = sizeof soError;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &len) != 0 || soError != 0) {
        error = std::string("cannot connect: ") + std::strerror(soError ? soError : errno);
        return false;
    }
    return true;
}

DaytimeReply readAll(int fd, const DaytimeLimits& limits) {
    DaytimeReply r;
    // Set once for the whole reply: a server sending one byte a second still runs out of time.
    auto deadline = deadlineAfter(limits.readTimeoutSeconds);
    char buf[128];
    for (;;) {
        if (!waitFor(fd, POLLIN, deadline)) {
            r.error = "no complete reply within the read timeout";
            return r;
        }
        ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n == 0) break;  // the server closed: the reply is complete
        if (n < 0) {
            // Readiness can prove false by the time of the read; waiting again stays within the
            // same deadline.
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
            r.error = std::string("read failed: ") + std::strerror(errno);
            return r;
        }
        // Checked before appending, so the text never grows past the limit; a reply of exactly the
        // limit passes.
        if (r.text.size() + static_cast<size_t>(n) > limits.maxReplyBytes) {
            r.error = "reply longer than " + std::to_string(limits.maxReplyBytes) + " bytes";
            r.text.clear();
            return r;
        }
        r.text.append(buf, static_cast<size_t>(n));
    }
    r.ok = true;
    return r;
}

}  // namespace

DaytimeReply queryDaytime(const std::string& host, int port, const DaytimeLimits& limits) {
    DaytimeReply r;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    std::string service = std::to_string(port);
    if (int rc = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &list); rc != 0) {
        r.error = "cannot resolve " + host + ": " + ::gai_strerror(rc);
        return r;
    }
    // One deadline is shared by all the addresses, so a host with many of them does not multiply
    // the wait.
    auto deadline = deadlineAfter(limits.connectTimeoutSeconds);
    // Stands only if the list is empty; otherwise the last address's failure replaces it.
    r.error = "no address for " + host;
    for (addrinfo* a = list; a; a = a->ai_next) {
        Socket s(
            ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol));
        if (s.fd() < 0) {
            r.error = std::string("cannot open a socket: ") + std::strerror(errno);
            continue;
        }
        if (!connectBefore(s.fd(), *a, deadline, r.error)) continue;
        ::freeaddrinfo(list);
        // Once connected, the outcome of the read is final: a failed read does not move on to the
        // next address.
        return readAll(s.fd(), limits);
    }
    ::freeaddrinfo(list);
    return r;
}

}  // namespace platform
