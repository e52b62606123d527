/*
 * Construction does the whole startup: it makes a temporary directory, writes a config for a port
 * the kernel just handed out, spawns the server and blocks until that port takes a connection or
 * about ten seconds pass. A missing binary or a failed start ends up as text in error_, so a test
 * checks ready() before it uses port(). The destructor stops and reaps the child, then deletes the
 * directory.
 */
#pragma once
// Debian's xinetd serving its internal daytime service on 127.0.0.1, started by the test as the
// user running it, in the foreground, and stopped by its pid when the test ends. xinetd is a test
// dependency (tools/deps.sh installs it); without it the server is not ready() and says why.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace nettest {

class XinetdDaytimeServer {
public:
    static constexpr const char* kBinary = "/usr/sbin/xinetd";

    // tz: the TZ the server runs in (it answers in its local time and names the zone).
    explicit XinetdDaytimeServer(const std::string& tz) {
        // mkdtemp overwrites the X's in place, so this has to be a writable array.
        char tmpl[] = "/tmp/eggfarm-xinetd-XXXXXX";
        dir_ = mkdtemp(tmpl);
        // Returning here leaves pid_ at -1 and port_ at 0, so the destructor only removes the
        // directory.
        if (::access(kBinary, X_OK) != 0) {
            error_ = std::string(kBinary) + " is missing: tools/deps.sh installs xinetd";
            return;
        }
        port_ = freePort();
        // The unnamed stream is destroyed at the end of this statement, which puts the config on
        // disk before the spawn.
        std::ofstream(dir_ + "/xinetd.conf")
            << "defaults\n{\n  log_type = FILE " << dir_ << "/log\n}\n"
            << "service daytime\n{\n  type = INTERNAL UNLISTED\n  id = daytime-stream\n"
            << "  socket_type = stream\n  protocol = tcp\n  wait = no\n  bind = 127.0.0.1\n"
            << "  port = " << port_ << "\n}\n";
        std::string conf = dir_ + "/xinetd.conf", out = dir_ + "/output";
        // With -dontfork the spawned process stays the server, so pid_ is the one to signal and
        // reap.
        std::vector<std::string> args = {kBinary, "-dontfork", "-stayalive", "-f", conf};
        std::vector<char*> argv;
        // These pointers reach into the strings of args, which must stay unchanged until the
        // spawn.
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> env = {"TZ=" + tz, "PATH=/usr/sbin:/usr/bin:/bin"};
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT, 0644);
        // Comes after the open of descriptor 1, so that stderr joins the same file.
        posix_spawn_file_actions_adddup2(&files, 1, 2);
        if (posix_spawn(&pid_, kBinary, &files, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&files);
        if (pid_ < 0 || !awaitListening()) error_ = "xinetd did not start: " + output();
    }
    ~XinetdDaytimeServer() {
        // The guard matters: kill with -1 would signal every process the user may signal.
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
        std::filesystem::remove_all(dir_);
    }
    XinetdDaytimeServer(const XinetdDaytimeServer&) = delete;
    XinetdDaytimeServer& operator=(const XinetdDaytimeServer&) = delete;

    bool ready() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    int port() const { return port_; }

private:
    static int freePort() {
        // Binding with port 0 lets the kernel choose a free port, and getsockname reads it back.
        int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        ::close(fd);
        return ntohs(a.sin_port);
    }

    // Polls the port until a connection is taken (xinetd answers it and closes).
    bool awaitListening() {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < until) {
            // WNOHANG yields 0 while the child runs. Once it has exited this call reaps it, and
            // pid_ is cleared so the destructor doesn't signal a reused pid.
            if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;
                return false;
            }
            int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            a.sin_port = htons(static_cast<uint16_t>(port_));
            bool up = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
            ::close(fd);
            if (up) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // On a timeout pid_ is kept, since the child still has to be stopped.
        return false;
    }

    std::string output() const {
        std::string all;
        // A file that was never created adds nothing.
        for (const char* name : {"/output", "/log"}) {
            std::ifstream in(dir_ + name);
            all.append(std::istreambuf_iterator<char>(in), {});
        }
        return all;
    }

    std::string dir_, error_;
    int port_ = 0;
    pid_t pid_ = -1;
};

}  // namespace nettest
