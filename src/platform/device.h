#pragma once
// The device's services as the game sees them.
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace platform {

enum class RuntimePlatform { Android, IPhone, LinuxPlayer };

class Device {
public:
    virtual ~Device() = default;
    virtual RuntimePlatform platform() const = 0;
    // True in the frame in which the back key was released.
    virtual bool backKeyReleased() const = 0;
    virtual bool reachable() const = 0;
    // Seconds since the app started; runs on in the background and at time scale 0.
    virtual float realtimeSinceStartup() const = 0;
    // The device's UTC clock, seconds since 1970-01-01.
    virtual double utcNowSeconds() const = 0;
    // Opens an outside link; only https links are opened.
    virtual bool openUrl(const std::string& url) = 0;
    // The system clipboard (an in-memory one where there is none).
    virtual void setClipboard(const std::string& text) { clipboard_ = text; }
    virtual std::string clipboard() const { return clipboard_; }
    // Uniform in [min, max) for ints, [min, max] for floats.
    virtual int randomRange(int min, int maxExclusive) = 0;
    virtual float randomRange(float min, float max) = 0;
    virtual void quitApp() = 0;
    // The debug log: the player never sees it.
    virtual void log(const std::string& line) = 0;

private:
    std::string clipboard_;
};

// The shared part of every desktop-side device: log buffer, random source, overrides.
class BasicDevice : public Device {
public:
    // The debug log keeps at most this many lines (the oldest half goes), each cut to this size.
    static constexpr size_t kMaxLogLines = 10000;
    static constexpr size_t kMaxLogLineBytes = 1024;

    explicit BasicDevice(std::function<double()> realtime, uint32_t seed = std::random_device{}());
    RuntimePlatform platform() const override { return platform_; }
    bool backKeyReleased() const override { return backKey_; }
    bool reachable() const override;
    float realtimeSinceStartup() const override { return static_cast<float>(realtime_()); }
    double utcNowSeconds() const override;
    bool openUrl(const std::string& url) override;
    int randomRange(int min, int maxExclusive) override;
    float randomRange(float min, float max) override;
    void quitApp() override { quitRequested_ = true; }
    void log(const std::string& line) override;

    // Set by the front end and the tools.
    void setPlatform(RuntimePlatform p) { platform_ = p; }
    void setBackKeyReleased(bool on) { backKey_ = on; }
    void setReachable(std::optional<bool> r) { reachableOverride_ = r; }
    void setFixedUtc(std::optional<double> utc) { fixedUtc_ = utc; }
    void setLogSink(std::function<void(const std::string&)> sink) { sink_ = std::move(sink); }
    void setLinkOpener(std::function<bool(const std::string&)> f) { opener_ = std::move(f); }
    // The window's system clipboard; without it the clipboard lives in memory.
    void setClipboardAccess(std::function<void(const std::string&)> write,
                            std::function<std::string()> read) {
        clipWrite_ = std::move(write);
        clipRead_ = std::move(read);
    }
    void setClipboard(const std::string& text) override {
        if (clipWrite_) return clipWrite_(text);
        Device::setClipboard(text);
    }
    std::string clipboard() const override { return clipRead_ ? clipRead_() : Device::clipboard(); }
    bool quitRequested() const { return quitRequested_; }
    // Lines logged since the last call.
    std::vector<std::string> takeLog();
    const std::vector<std::string>& allLog() const { return all_; }
    const std::vector<std::string>& openedLinks() const { return links_; }

private:
    std::function<double()> realtime_;
    RuntimePlatform platform_ = RuntimePlatform::LinuxPlayer;
    bool backKey_ = false;
    bool quitRequested_ = false;
    std::optional<bool> reachableOverride_;
    // The interfaces are read at most once a second: the game asks several times a frame.
    mutable std::mutex reachMutex_;
    mutable std::optional<bool> reachCached_;
    mutable std::chrono::steady_clock::time_point reachReadAt_;
    std::optional<double> fixedUtc_;
    mutable std::optional<double> utcBase_;
    mutable double utcBaseRealtime_ = 0;
    std::mt19937 rng_;
    std::function<void(const std::string&)> sink_;
    std::function<bool(const std::string&)> opener_;
    std::function<void(const std::string&)> clipWrite_;
    std::function<std::string()> clipRead_;
    mutable std::mutex logMutex_;
    std::vector<std::string> fresh_, all_, links_;
};

// For unit tests: a manual clock, a fixed seed, offline unless told otherwise.
class FakeDevice : public BasicDevice {
public:
    FakeDevice() : BasicDevice([this] { return clock; }, 12345) { setReachable(true); }
    double clock = 0;
};

// True when an up, non-loopback network interface exists.
bool hasNetworkInterface();

}  // namespace platform
