/*
 * Keeps a running UTC clock as a start time in milliseconds plus the device's run counter, and
 * turns several text forms of a date into the same kind of time. A query runs on its own thread:
 * it takes a reading from the set source or the daytime server, then hands it to the clock through
 * the poster, or directly if there is none. Clock and thread meet in a shared block that both own,
 * so shutdown can leave a slow query behind. The parsers match the layout first, then pass the
 * numbers through one range check, and return nothing when either fails.
 */
#include "persistence/time_cal.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <mutex>

#include "platform/net_daytime.h"

namespace persistence {

namespace {

constexpr const char* kClockError = "Saat Hatasi";

// Counts days from 1970-01-01, negative before it. The year is shifted to begin in March, which
// puts the leap day last, so month lengths follow one formula. For 1970-01-01 y becomes 1969, era
// 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 - 719468 gives 0.
int64_t daysFromCivil(int y, int m, int d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void civilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // mp counts months from March: 0 is March and 10 is January, hence the two cases for m and the
    // extra year for January and February.
    const int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

// m must be 1 to 12, as it indexes the table; checkedCivil tests the month before it calls this.
int daysInMonth(int y, int m) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : kDays[m - 1];
}

// Reads the digits of text at pos for n characters; -1 if any is not a digit.
int digits(const std::string& text, size_t pos, size_t n) {
    int v = 0;
    for (size_t i = pos; i < pos + n; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        v = v * 10 + (text[i] - '0');
    }
    return v;
}

// Matches text against a pattern of 'd' (a digit) and literal characters.
bool matches(const std::string& text, const char* pattern) {
    size_t i = 0;
    for (; pattern[i]; ++i) {
        if (i >= text.size()) return false;
        bool digit = text[i] >= '0' && text[i] <= '9';
        if (pattern[i] == 'd' ? !digit : text[i] != pattern[i]) return false;
    }
    // A shorter text fails in the loop and a longer one here, so a match proves that digits() may
    // read the pattern's positions.
    return i == text.size();
}

std::optional<UtcTime> checkedCivil(int y, int mo, int d, int h, int mi, int s) {
    // Month 0, which monthOf gives for an unknown name, is refused here before daysInMonth uses
    // it. The time parts have no lower test because the callers pass only digits already read.
    // Second 60, a leap second, is refused.
    if (mo < 1 || mo > 12 || d < 1 || d > daysInMonth(y, mo) || h > 23 || mi > 59 || s > 59)
        return std::nullopt;
    return utcFromCivil(y, mo, d, h, mi, s);
}

// The free-text layouts of the daytime protocol, which leaves the format open: the words and
// numbers of a date and time in the common orders, such as "25 DEC 2026 16:27:22 UTC" and
// "Wed Dec 25 16:27:22 2026". A reply without a zone is read as UTC; a zone is UTC by name or a
// numeric offset (a named zone such as PST has no one offset we could know, so it is refused).
struct FreeText {
    int day = -1, month = -1, year = -1, hour = -1, minute = -1, second = -1;
    int shortYear = -1;            // a second two-digit number: the year as 20yy
    std::optional<int> offsetMin;  // east of UTC
    bool weekdayAllowed = true;    // only as the first word
};

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// A name or its first three letters, as 1-based index into names; 0 when it is neither.
int nameIndex(std::string_view word, const char* const* names, int count) {
    std::string w = lower(word);
    for (int i = 0; i < count; ++i) {
        std::string_view name = names[i];
        if (w == name || (w.size() == 3 && name.substr(0, 3) == w)) return i + 1;
    }
    return 0;
}

bool allDigits(std::string_view s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int number(std::string_view s) {
    int v = 0;
    for (char c : s) v = v * 10 + (c - '0');
    return v;
}

// "UTC", "GMT", "UT", "Z" or "+HH", "+HHMM", "+HH:MM" (or '-'); false for anything else.
bool readZone(std::string_view z, FreeText& f) {
    if (f.offsetMin) return false;
    std::string name = lower(z);
    if (name == "utc" || name == "gmt" || name == "ut" || name == "z") {
        f.offsetMin = 0;
        return true;
    }
    if (z.size() < 3 || (z[0] != '+' && z[0] != '-')) return false;
    std::string_view rest = z.substr(1);
    std::string_view hh = rest.substr(0, 2), mm;
    if (rest.size() == 4) mm = rest.substr(2);
    if (rest.size() == 5 && rest[2] == ':') mm = rest.substr(3);
    // A rest of three characters, or of five without the colon, leaves mm empty and is refused
    // here; two characters alone mean whole hours. "-0330" gives -(3 * 60 + 30) = -210.
    if (!allDigits(hh) || (rest.size() > 2 && !allDigits(mm))) return false;
    int h = number(hh), m = mm.empty() ? 0 : number(mm);
    if (h > 14 || m > 59) return false;
    f.offsetMin = (z[0] == '-' ? -1 : 1) * (h * 60 + m);
    return true;
}

// "HH:MM:SS" (the hour may have one digit), a zone may follow at once ("17:37:43-UTC").
bool readTime(std::string_view w, FreeText& f) {
    size_t colon = w.find(':');
    if (f.hour >= 0 || colon < 1 || colon > 2 || w.size() < colon + 6) return false;
    std::string_view h = w.substr(0, colon), m = w.substr(colon + 1, 2), s = w.substr(colon + 4, 2);
    if (!allDigits(h) || !allDigits(m) || w[colon + 3] != ':' || !allDigits(s)) return false;
    f.hour = number(h), f.minute = number(m), f.second = number(s);
    std::string_view zone = w.substr(colon + 6);
    // The hyphen is dropped only before a letter, where it is a separator; in "17:37:43-0500" it
    // is the sign and stays, giving -300 minutes.
    if (zone.size() > 1 && zone[0] == '-' && std::isalpha(static_cast<unsigned char>(zone[1])))
        zone.remove_prefix(1);
    return zone.empty() || readZone(zone, f);
}

bool readWord(std::string_view w, FreeText& f) {
    static const char* const kMonths[] = {"january",   "february", "march",    "april",
                                          "may",       "june",     "july",     "august",
                                          "september", "october",  "november", "december"};
    static const char* const kWeekdays[] = {"monday", "tuesday",  "wednesday", "thursday",
                                            "friday", "saturday", "sunday"};
    bool first = f.weekdayAllowed;
    f.weekdayAllowed = false;
    if (first && nameIndex(w, kWeekdays, 7)) return true;
    if (int m = nameIndex(w, kMonths, 12)) {
        if (f.month >= 0) return false;
        f.month = m;
        return true;
    }
    if (w.find(':') != std::string_view::npos) return readTime(w, f);
    if (allDigits(w) && w.size() == 4 && f.year < 0) {
        f.year = number(w);
        return true;
    }
    if (allDigits(w) && w.size() <= 2) {
        // The first short number is the day and the second the year: "25 DEC 26" gives day 25 and
        // shortYear 26, and a third is refused.
        int& slot = f.day < 0 ? f.day : f.shortYear;
        if (slot >= 0) return false;
        slot = number(w);
        return true;
    }
    return readZone(w, f);
}

std::optional<UtcTime> parseFreeText(const std::string& reply) {
    FreeText f;
    size_t i = 0;
    while (i < reply.size()) {
        size_t end = reply.find_first_of(" \t\r\n,", i);
        if (end == std::string::npos) end = reply.size();
        if (end > i && !readWord(std::string_view(reply).substr(i, end - i), f))
            return std::nullopt;
        i = end + 1;
    }
    if (f.shortYear >= 0) {
        if (f.year >= 0) return std::nullopt;
        f.year = 2000 + f.shortYear;
    }
    // Testing the hour is enough for the time, because readTime sets hour, minute and second
    // together.
    if (f.day < 0 || f.month < 0 || f.hour < 0 || f.year < 2000 || f.year > 2099)
        return std::nullopt;
    auto t = checkedCivil(f.year, f.month, f.day, f.hour, f.minute, f.second);
    // The offset counts east of UTC, so it is taken away: 16:27:22 with +0530 loses 330 minutes
    // and becomes 10:57:22 UTC.
    if (t) t->ms -= int64_t{f.offsetMin.value_or(0)} * 60000;
    return t;
}

TimeCal::Reading readDaytime(const std::string& host, int port, double timeout) {
    platform::DaytimeReply reply = platform::queryDaytime(host, port, {timeout, timeout, 256});
    if (!reply.ok) return {std::nullopt, reply.error};
    auto t = parseDaytimeReply(reply.text);
    return {t, t ? "" : "the reply holds no date and time"};
}

}  // namespace

UtcTime utcFromCivil(int year, int month, int day, int hour, int minute, int second) {
    int64_t secs = daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
    return UtcTime{secs * 1000};
}

std::optional<UtcTime> parseDaytimeReply(const std::string& reply) {
    // The first seven characters are skipped unchecked. A reply too short for the fixed field is
    // tried as free text, while a matching field with an impossible date, such as month 13, gives
    // no result and gets no second try.
    std::string t = reply.size() >= 24 ? reply.substr(7, 17) : "";
    if (!matches(t, "dd-dd-dd dd:dd:dd")) return parseFreeText(reply);
    return checkedCivil(2000 + digits(t, 0, 2), digits(t, 3, 2), digits(t, 6, 2), digits(t, 9, 2),
                        digits(t, 12, 2), digits(t, 15, 2));
}

namespace {

int monthOf(const std::string& name) {
    static const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (int i = 0; i < 12; ++i)
        if (name == kMonths[i]) return i + 1;
    return 0;
}

bool weekdayOk(const std::string& name, bool full) {
    static const char* kDays[] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                  "Friday", "Saturday", "Sunday"};
    for (const char* d : kDays)
        if (full ? name == d : name == std::string(d, 3)) return true;
    return false;
}

}  // namespace

std::optional<UtcTime> parseHttpDate(const std::string& header) {
    std::string h = header;
    while (!h.empty() && (h.back() == ' ' || h.back() == '\r' || h.back() == '\n')) h.pop_back();
    size_t comma = h.find(',');
    std::string rest = comma == std::string::npos ? h : h.substr(comma + 1);
    std::string day = comma == std::string::npos ? h.substr(0, 3) : h.substr(0, comma);
    // Each form has an exact length, which is why trailing blanks and line ends were removed, and
    // the size test comes before the fixed positions are read. rest still begins with the space
    // after the comma, so the day is at 1 and the month at 4.
    if (comma != std::string::npos && rest.size() == 25 && matches(rest.substr(0, 4), " dd ") &&
        rest[7] == ' ' && matches(rest.substr(8), "dddd dd:dd:dd GMT") && weekdayOk(day, false))
        return checkedCivil(digits(rest, 8, 4), monthOf(rest.substr(4, 3)), digits(rest, 1, 2),
                            digits(rest, 13, 2), digits(rest, 16, 2), digits(rest, 19, 2));
    if (comma != std::string::npos && rest.size() == 23 && matches(rest.substr(0, 4), " dd-") &&
        rest[7] == '-' && matches(rest.substr(8), "dd dd:dd:dd GMT") && weekdayOk(day, true)) {
        // Two-digit years: the nearer century, as in the RFC (no server sends these now).
        int yy = digits(rest, 8, 2);
        // The split is fixed at 70: 69 becomes 2069 and 70 becomes 1970.
        return checkedCivil(yy < 70 ? 2000 + yy : 1900 + yy, monthOf(rest.substr(4, 3)),
                            digits(rest, 1, 2), digits(rest, 11, 2), digits(rest, 14, 2),
                            digits(rest, 17, 2));
    }
    if (comma == std::string::npos && h.size() == 24 && h[3] == ' ' && h[7] == ' ' &&
        weekdayOk(day, false)) {
        std::string d = h.substr(8, 2);
        // This form pads a one-digit day with a space, so " 6" becomes "06" and passes the digit
        // test.
        if (d[0] == ' ') d[0] = '0';
        if (!matches(d, "dd") || !matches(h.substr(10), " dd:dd:dd dddd")) return std::nullopt;
        return checkedCivil(digits(h, 20, 4), monthOf(h.substr(4, 3)), digits(d, 0, 2),
                            digits(h, 11, 2), digits(h, 14, 2), digits(h, 17, 2));
    }
    return std::nullopt;
}

std::string quitTimeText(UtcTime t) {
    // Both divisions round down, not toward zero, so that the remainders stay non-negative before
    // 1970: -1 ms gives second -1 with ms 999, then day -1 with rest 86399, printed as
    // 1969-12-31T23:59:59.999Z.
    int64_t secs = t.ms >= 0 ? t.ms / 1000 : (t.ms - 999) / 1000;
    int ms = static_cast<int>(t.ms - secs * 1000);
    int64_t days = secs >= 0 ? secs / 86400 : (secs - 86399) / 86400;
    int64_t rest = secs - days * 86400;
    int y, m, d;
    civilFromDays(days, y, m, d);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", y, m, d,
                  static_cast<int>(rest / 3600), static_cast<int>(rest / 60 % 60),
                  static_cast<int>(rest % 60), ms);
    return buf;
}

std::optional<UtcTime> parseQuitTime(const std::string& text) {
    if (!matches(text, "dddd-dd-ddTdd:dd:dd.dddZ")) return std::nullopt;
    auto t = checkedCivil(digits(text, 0, 4), digits(text, 5, 2), digits(text, 8, 2),
                          digits(text, 11, 2), digits(text, 14, 2), digits(text, 17, 2));
    if (!t) return std::nullopt;
    t->ms += digits(text, 20, 3);
    return t;
}

// What the query thread shares with the clock; it outlives the clock if a query is left running.
struct TimeCal::Shared {
    std::atomic<int64_t> startMs{0};
    // running covers the thread's work, awaiting the hand-over: with a poster, running can be
    // false while the posted result still waits for its turn.
    std::atomic<bool> running{false};
    std::atomic<bool> awaiting{false};
    std::mutex mutex;  // guards alive and the hand-over below
    bool alive = true;
    platform::Device* device = nullptr;
    Poster post;
    std::string host;
    int port = 13;
    double timeout = 10.0;
    Source source;  // none: the daytime server
};

TimeCal::TimeCal(platform::Device& device, const platform::Settings& settings, Poster post)
    : device_(device), settings_(settings), shared_(std::make_shared<Shared>()) {
    shared_->device = &device;
    shared_->post = std::move(post);
}

TimeCal::~TimeCal() {
    shutdown();
}

// A query that finishes after alive is cleared drops its result. The thread must then be joined or
// detached, since destroying a joinable std::thread ends the process; a second call finds nothing
// joinable and returns.
void TimeCal::shutdown() {
    {
        std::lock_guard lock(shared_->mutex);
        shared_->alive = false;
    }
    if (!worker_.joinable()) return;
    if (shared_->running)
        worker_.detach();  // a stalled server must not hold up the app's exit
    else
        worker_.join();
}

void TimeCal::setSource(Source source) {
    shared_->source = std::move(source);
}

void TimeCal::firstUse() {
    if (started_) return;
    started_ = true;
    shared_->startMs = std::llround(device_.utcNowSeconds() * 1000.0);
}

UtcTime TimeCal::UtcNow() {
    firstUse();
    double run = static_cast<double>(device_.realtimeSinceStartup());
    return UtcTime{shared_->startMs.load() + std::llround(run * 1000.0)};
}

bool TimeCal::busy() const {
    return shared_->running;
}

bool TimeCal::awaitingReading() const {
    return shared_->awaiting;
}

void TimeCal::InitializeTime() {
    firstUse();
    if (shared_->running) return;
    if (!device_.reachable()) {
        // Like the cloud and the ads: no network, no query.
        device_.log(kClockError);
        device_.log("time server: no network");
        return;
    }
    // A finished query leaves its thread joinable, and assigning over it would end the process.
    // running is already false, so this join is short.
    if (worker_.joinable()) worker_.join();
    // The thread gets its own copies and does not touch settings_; a changed setting applies from
    // the next query.
    shared_->host = settings_.timeServerHost;
    shared_->port = settings_.timeServerPort;
    shared_->timeout = settings_.timeServerTimeoutSeconds;
    // Both flags are set before the thread exists; set afterwards, they could overwrite the
    // thread's own clearing and stay true.
    shared_->running = true;
    shared_->awaiting = true;
    // WrapErrors: the thread runs the query to its end; nobody waits for it.
    worker_ = std::thread(&TimeCal::GetUtcTimeAsync, shared_);
}

void TimeCal::GetUtcTimeAsync(std::shared_ptr<Shared> s) {
    Reading reading;
    try {
        reading = s->source ? s->source() : readDaytime(s->host, s->port, s->timeout);
    } catch (const std::exception& e) {
        reading.error = e.what();  // nothing from outside may end the process
    }
    std::optional<UtcTime> t = reading.time;
    std::string why = t ? "" : reading.error;
    {
        std::lock_guard lock(s->mutex);
        // The lock is held through the hand-over, so shutdown waits for one in progress and none
        // starts after it returns. The lambda's copy of s keeps the shared block alive until it
        // has run.
        if (s->alive) {
            auto deliver = [s, t, why] {
                s->awaiting = false;
                if (t) {
                    s->startMs = t->ms;
                    return;
                }
                // startMs is left alone on failure, so the clock runs on from the start it had.
                s->device->log(kClockError);
                s->device->log("time server: " + why);
            };
            if (s->post)
                s->post(deliver);
            else
                deliver();
        } else {
            s->awaiting = false;
        }
    }
    // Cleared last, so a caller that sees false has only a moment to wait in join.
    s->running = false;
}

}  // namespace persistence
