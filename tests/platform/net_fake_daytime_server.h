#pragma once
// A daytime server on 127.0.0.1 at an ephemeral port, for tests: it answers each connection in
// the way it is told (a reply and close, a reply that never ends, nothing at all).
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

namespace nettest {

enum class Reply { Text, Endless, Silent };

class FakeDaytimeServer {
public:
    // Text: sends text (after delay) and closes. Endless: sends text over and over until the
    // client goes. Silent: accepts and keeps the connection open, sending nothing.
    FakeDaytimeServer(Reply mode, std::string text = "",
                      std::chrono::milliseconds delay = std::chrono::milliseconds(0))
        : mode_(mode), text_(std::move(text)), delay_(delay) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 4);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~FakeDaytimeServer() {
        stop_ = true;
        thread_.join();
        ::close(fd_);
    }
    int port() const { return port_; }
    int connections() const { return connections_; }

private:
    bool waitReadable(int fd, int ms) {
        pollfd p{fd, POLLIN, 0};
        return ::poll(&p, 1, ms) > 0;
    }
    void serve() {
        while (!stop_) {
            if (!waitReadable(fd_, 20)) continue;
            int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            ++connections_;
            timeval t{0, 100000};  // a client that stops reading must not block us for ever
            ::setsockopt(c, SOL_SOCKET, SO_SNDTIMEO, &t, sizeof t);
            answer(c);
            ::close(c);
        }
    }
    void answer(int c) {
        auto until = std::chrono::steady_clock::now() + delay_;
        while (!stop_ && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (mode_ == Reply::Text) {
            ::send(c, text_.data(), text_.size(), MSG_NOSIGNAL);
            return;
        }
        while (!stop_) {
            if (mode_ == Reply::Endless) {
                if (::send(c, text_.data(), text_.size(), MSG_NOSIGNAL) < 0 && errno != EAGAIN)
                    return;
            } else {
                char b[64];
                if (waitReadable(c, 20) && ::recv(c, b, sizeof b, 0) <= 0) return;
            }
        }
    }

    Reply mode_;
    std::string text_;
    std::chrono::milliseconds delay_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    std::thread thread_;
};

}  // namespace nettest
