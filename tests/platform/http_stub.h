/*
 * Runs a tiny HTTP responder on its own thread so that client code can be tested against slow or
 * endless answers. The constructor opens the listening socket and starts the thread, which then
 * accepts, reads the request head and answers, in a loop. Behaviour is fixed at construction, and
 * the tests follow progress through atomic counters. Each wait is short and looks at stop_, which
 * lets the destructor join the thread soon after setting it.
 */
#pragma once
// A WebDAV server that misbehaves, on 127.0.0.1 over plain http: it answers the set-up requests
// as a server would, and GET with a body that never ends, or everything only after a delay.
// One connection at a time, each closed after its answer.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

namespace testing_support {

class HttpStub {
public:
    struct Behaviour {
        bool endlessGet = false;
        std::chrono::milliseconds delay{0};  // before every answer
    };
    explicit HttpStub(Behaviour b) : b_(b) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // Zeroed, so the port is 0 and the system picks a free one; getsockname below reads back
        // which.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 8);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        // Started last, because serve() uses fd_ at once.
        thread_ = std::thread([this] { serve(); });
    }
    ~HttpStub() {
        // The order matters: the thread must see the flag and be joined before fd_ is closed,
        // since it polls that descriptor.
        stop_ = true;
        thread_.join();
        ::close(fd_);
    }
    HttpStub(const HttpStub&) = delete;
    HttpStub& operator=(const HttpStub&) = delete;

    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/save/"; }
    // Counts response headers as well as body bytes, and may be read while an answer is still
    // being sent.
    long long bytesSent() const { return sent_; }
    int requests() const { return requests_; }

private:
    static bool readable(int fd, int ms) {
        pollfd p{fd, POLLIN, 0};
        return ::poll(&p, 1, ms) > 0;
    }
    void serve() {
        while (!stop_) {
            if (!readable(fd_, 20)) continue;
            int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            // 200,000 microseconds, a fifth of a second for each blocked send.
            timeval t{0, 200000};  // a client that stops reading must not hold us
            ::setsockopt(c, SOL_SOCKET, SO_SNDTIMEO, &t, sizeof t);
            answer(c, readRequest(c));
            ::close(c);
        }
    }
    // Collects bytes up to the blank line that ends the head, for at most five seconds, and
    // returns the first word: "PUT /save/x HTTP/1.1" gives "PUT". A client that closes early still
    // counts as a request.
    std::string readRequest(int c) {
        std::string head;
        char buf[4096];
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (head.find("\r\n\r\n") == std::string::npos && !stop_ &&
               std::chrono::steady_clock::now() < until) {
            if (!readable(c, 20)) continue;
            ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) break;
            head.append(buf, static_cast<size_t>(n));
        }
        ++requests_;
        return head.substr(0, head.find(' '));
    }
    // A send that times out reports EAGAIN and counts as success: the client is stalled, not gone.
    // Other errors return false, which ends the endless body. MSG_NOSIGNAL keeps a closed
    // connection from killing the test process with SIGPIPE.
    bool send(int c, const std::string& text) {
        ssize_t n = ::send(c, text.data(), text.size(), MSG_NOSIGNAL);
        if (n > 0) sent_ += n;
        return n >= 0 || errno == EAGAIN;
    }
    void answer(int c, const std::string& method) {
        auto until = std::chrono::steady_clock::now() + b_.delay;
        // Slept in 5 ms steps so that a long delay does not hold up the destructor.
        while (!stop_ && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const std::string close = "Connection: close\r\n";
        if (method == "GET" && b_.endlessGet) {
            send(c, "HTTP/1.1 200 OK\r\nETag: \"1\"\r\n" + close + "\r\n");
            const std::string chunk(16384, ' ');
            while (!stop_ && send(c, chunk)) {
            }
            return;
        }
        // The answer for methods not listed below, including a GET when endlessGet is off: nothing
        // is stored here.
        std::string status = "404 Not Found";
        std::string extra;
        if (method == "OPTIONS") status = "200 OK", extra = "DAV: 1\r\n";
        if (method == "PROPFIND") status = "207 Multi-Status";
        if (method == "PUT" || method == "MOVE" || method == "MKCOL") status = "201 Created";
        send(c, "HTTP/1.1 " + status + "\r\n" + extra + "Content-Length: 0\r\n" + close + "\r\n");
    }

    Behaviour b_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<long long> sent_{0};
    std::atomic<int> requests_{0};
    std::thread thread_;
};

}  // namespace testing_support
