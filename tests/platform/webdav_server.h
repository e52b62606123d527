/*
 * Sets up and controls a live Apache process for tests that need true TLS, authentication and
 * WebDAV behaviour. The constructor fills a temporary directory with folders, certificate, user
 * list and configuration, then calls start(), which returns once the port accepts connections.
 * Tests take the URL, CA file and password file from the accessors, and may call stop() and
 * start() to play an outage. Port, configuration and stored files stay the same across such a
 * restart, and the destructor stops the process.
 */
#pragma once
// A real WebDAV server for the tests: Debian's Apache with mod_dav, mod_dav_fs, mod_ssl and basic
// auth on a free loopback port, with a certificate made for the run. It runs as the user running
// the tests (as root it hands its workers to "nobody", since Apache will not serve as root) and is
// stopped by its PID. Without Apache the fixture fails: the tests never skip.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../frontend/run_binary.h"

extern char** environ;

namespace testing_support {

inline constexpr const char* kApacheBinary = "/usr/sbin/apache2";
inline constexpr const char* kApacheModules = "/usr/lib/apache2/modules";

// Binds to port 0 so the system picks a free port, reads the number back, and closes the socket so
// that Apache can bind it. Returns 0 on failure.
inline int freeLoopbackPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    ::close(fd);
    return port;
}

// True if something completes a TCP connection on the port. No TLS or HTTP is spoken, so it tells
// only that a listener is there.
inline bool accepts(int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);
    return ok;
}

// A missing file gives an empty string, so a failure message can include logs that were never
// written.
inline std::string slurp(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class WebDavServer {
public:
    static constexpr const char* kUser = "player";
    static constexpr const char* kPassword = "egg-secret-7";

    // The steps build on each other: the configuration needs the port, and Apache needs every file
    // it names before start().
    WebDavServer() {
        root_ = dir_.path();
        // Only the parent "dav" is made. The "save" folder that url() points to does not exist
        // yet, so a client meets a server without it at first.
        for (const char* d : {"dav", "locks", "logs", "run"})
            std::filesystem::create_directories(root_ + "/" + d);
        port_ = freeLoopbackPort();
        run("openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 -addext "
            "subjectAltName=IP:127.0.0.1 -keyout " +
            root_ + "/key.pem -out " + root_ + "/cert.pem");
        // The user list holds a hash of the password, while the file written next holds the plain
        // text for the client side.
        run("htpasswd -cbm " + root_ + "/users " + kUser + " " + kPassword);
        std::ofstream(root_ + "/password") << kPassword << "\n";
        ::chmod((root_ + "/password").c_str(), 0600);
        writeConfig();
        if (::geteuid() == 0) {
            // Apache's workers run as nobody: they must reach the folders and the user list.
            ::chmod(root_.c_str(), 0755);
            ::chmod((root_ + "/users").c_str(), 0644);
            // The workers write uploads into dav and lock records into locks, so they must own
            // both.
            run("chown -R nobody:nogroup " + root_ + "/dav " + root_ + "/locks");
        }
        start();
    }
    ~WebDavServer() { stop(); }
    WebDavServer(const WebDavServer&) = delete;
    WebDavServer& operator=(const WebDavServer&) = delete;

    // Does nothing if the server is already running. After stop() it launches Apache again on the
    // same port with the same files.
    void start() {
        if (pid_ > 0) return;
        std::string conf = root_ + "/httpd.conf";
        // FOREGROUND keeps Apache from detaching, so pid_ stays the process that stop() has to
        // signal and wait for.
        std::vector<std::string> args = {kApacheBinary, "-f", conf, "-DFOREGROUND"};
        std::vector<char*> argv;
        // argv points into the strings of args, so args must not change or go away before the
        // spawn.
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        std::string out = root_ + "/logs/stdout.log";
        posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                         0644);
        // Must follow the open above: it makes stderr a copy of descriptor 1, which by then is the
        // log file.
        posix_spawn_file_actions_adddup2(&files, 1, 2);
        // Returns an error number directly instead of setting errno.
        int rc = posix_spawn(&pid_, kApacheBinary, &files, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&files);
        if (rc != 0) {
            pid_ = -1;
            ADD_FAILURE() << "cannot start " << kApacheBinary << " (tools/deps.sh installs it)";
            return;
        }
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // Polls until the port answers. An Apache that exits early, perhaps over a bad
        // configuration, is noticed by the non-blocking waitpid, so the test need not sit out the
        // 20 seconds.
        while (!accepts(port_)) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_ ||
                std::chrono::steady_clock::now() > deadline) {
                ADD_FAILURE() << "Apache did not start:\n"
                              << slurp(out) << slurp(root_ + "/logs/error.log");
                pid_ = -1;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    // Stops the server (graceless, as a crash or a cut cable would) and waits for it to go.
    void stop() {
        // Makes a second call harmless, as when the destructor runs after a test has stopped the
        // server itself.
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        // One deadline covers both waits. A process still alive after ten seconds is killed
        // outright and then reaped with a blocking waitpid.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        int status = 0;
        while (::waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        pid_ = -1;
        // The workers go with their parent; the port is free once nothing answers there.
        while (accepts(port_) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    int port() const { return port_; }
    // The host is the literal address named in the certificate, so keep the two in step.
    std::string url() const { return "https://127.0.0.1:" + std::to_string(port_) + "/save/"; }
    std::string caFile() const { return root_ + "/cert.pem"; }
    std::string passwordFile() const { return root_ + "/password"; }
    // The folder on disk behind url().
    std::string folder() const { return root_ + "/dav/save"; }
    std::string errorLog() const { return slurp(root_ + "/logs/error.log"); }

private:
    static void run(const std::string& command) {
        // The shell hides the tool's output, so on failure the message shows only the command.
        std::string cmd = command + " >/dev/null 2>&1";
        // A fatal assertion returns only from run(); the constructor carries on with its next
        // step.
        ASSERT_EQ(std::system(cmd.c_str()), 0) << "failed: " << command;
    }

    // Every path written here lies under root_ except the modules, so servers in different
    // directories share no PID file, lock database or log.
    void writeConfig() const {
        std::ostringstream c;
        const std::string m = kApacheModules;
        c << "ServerRoot " << root_ << "\nPidFile " << root_ << "/run/httpd.pid\n"
          << "DefaultRuntimeDir " << root_ << "/run\n"
          << "Listen 127.0.0.1:" << port_ << "\nServerName 127.0.0.1\n";
        for (const char* mod : {"mpm_event", "authn_core", "authn_file", "authz_core", "authz_user",
                                "auth_basic", "dav", "dav_fs", "ssl", "socache_shmcb"})
            c << "LoadModule " << mod << "_module " << m << "/mod_" << mod << ".so\n";
        // Written only for root, as an ordinary user cannot switch to another account.
        if (::geteuid() == 0) c << "User nobody\nGroup nogroup\n";
        c << "ErrorLog " << root_ << "/logs/error.log\nLogLevel warn\n"
          << "DAVLockDB " << root_ << "/locks/lockdb\n"
          << "SSLEngine on\nSSLSessionCache shmcb:" << root_ << "/run/ssl_cache(512000)\n"
          << "SSLCertificateFile " << root_ << "/cert.pem\nSSLCertificateKeyFile " << root_
          << "/key.pem\nKeepAlive On\nDocumentRoot " << root_ << "/dav\n"
          << "<Directory " << root_ << "/dav>\n  Dav On\n  AuthType Basic\n  AuthName eggfarm\n"
          << "  AuthUserFile " << root_ << "/users\n  Require valid-user\n</Directory>\n";
        // The temporary stream closes at the end of the statement, so the file is complete before
        // start() uses it.
        std::ofstream(root_ + "/httpd.conf") << c.str();
    }

    // Destroyed after the destructor body has run stop(), so Apache is gone before its directory
    // object is.
    TempDir dir_;
    std::string root_;
    int port_ = 0;
    pid_t pid_ = -1;
};

}  // namespace testing_support
