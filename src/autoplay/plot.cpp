/*
 * Renders a chart into an in-memory SDL surface and saves it as a PNG, so no window is needed.
 * drawChart sorts a copy of the marks, sizes the image to fit the side panel and builds the two
 * axes from the largest values; grid, marks and curves all take their pixels from those axes.
 * placeMarks is pure arithmetic on pixel positions and needs no SDL. Painting order matters, since
 * later strokes cover earlier ones: background, grid, marks, curves, then the axis lines. Canvas
 * and Text only borrow the surface and the fonts that drawChart owns.
 */
#include "autoplay/plot.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "render/sdl_libs.h"

namespace autoplay::plot {

namespace {

// Both paths are fixed; when either font does not open, drawChart returns false before it draws
// anything.
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr int kWidth = 1600, kMinHeight = 820;
// The plot runs from x = 80 to 1600 - 520 = 1080, so it is 1000 pixels wide. kTop leaves room for
// the title and four rows of numbers: the highest row starts at 142 - 18 - 4 * 16 = 60.
constexpr int kLeft = 80, kTop = 142, kBottomGap = 60, kPanel = 520;
constexpr int kLineHeight = 18;
constexpr int kStripRow = 16, kStripGap = 18;  // the milestones' numbers above the plot

struct Canvas {
    SDL_Surface* s;
    void pixel(int x, int y, uint32_t rgb) {
        // Clipping here lets thick lines run over the edge without writing outside the pixel
        // buffer.
        if (x < 0 || y < 0 || x >= s->w || y >= s->h) return;
        // The pitch counts bytes and a pixel takes 4, hence the division; rows may be padded, so
        // the width cannot stand in for it. The top byte is the alpha, set to opaque.
        static_cast<uint32_t*>(s->pixels)[y * (s->pitch / 4) + x] = 0xFF000000u | rgb;
    }
    void rect(int x, int y, int w, int h, uint32_t rgb) {
        SDL_Rect r{x, y, w, h};
        SDL_FillRect(s, &r, 0xFF000000u | rgb);
    }
    // A line `width` pixels thick; dashed lines draw 9 pixels and leave 6.
    void line(int x0, int y0, int x1, int y1, uint32_t rgb, int width, bool dashed,
              int& dashPhase) {
        // Bresenham's algorithm: err tracks how far the drawn pixels stray from the ideal line and
        // decides whether the next step moves in x, in y or in both, with integers only.
        int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
        int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1, err = dx + dy;
        while (true) {
            // The phase belongs to the caller, so the pattern runs on across the many short
            // segments of a curve. Restarted for each segment, it would draw those under 9 pixels
            // solid.
            if (!dashed || dashPhase % 15 < 9)
                for (int i = 0; i < width; ++i)
                    for (int j = 0; j < width; ++j)
                        pixel(x0 + i - width / 2, y0 + j - width / 2, rgb);
            ++dashPhase;
            if (x0 == x1 && y0 == y1) break;
            int e2 = 2 * err;
            if (e2 >= dy) err += dy, x0 += sx;
            if (e2 <= dx) err += dx, y0 += sy;
        }
    }
};

struct Text {
    TTF_Font* font;
    // Draws at (x, y) as the top-left corner, or right-aligned when `right`; returns the width.
    int draw(Canvas& c, const std::string& text, int x, int y, uint32_t rgb, bool right = false) {
        if (text.empty()) return 0;
        SDL_Color col{static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8),
                      static_cast<Uint8>(rgb), 255};
        render::SurfacePtr t(TTF_RenderUTF8_Blended(font, text.c_str(), col));
        if (!t) return 0;
        SDL_Rect at{right ? x - t->w : x, y, t->w, t->h};
        SDL_BlitSurface(t.get(), nullptr, c.s, &at);
        return t->w;
    }
    int width(const std::string& text) {
        int w = 0, h = 0;
        TTF_SizeUTF8(font, text.c_str(), &w, &h);
        return w;
    }
    // The text, shortened with "..." until it takes at most `room` pixels.
    std::string fitted(const std::string& text, int room) {
        std::string t = text;
        // A text that already fits skips the loop and comes back unchanged. When the room is too
        // small even for the dots, the loop goes on until the bare text fits or is empty.
        while (!t.empty() && width(t) > room) {
            t.pop_back();
            while (!t.empty() && (static_cast<unsigned char>(t.back()) & 0xC0) == 0x80)
                t.pop_back();
            if (width(t + "...") <= room) return t + "...";
        }
        return t;
    }
};

// The label for 10^decade: the remainder by 3 picks 1, 10 or 100 and the quotient the suffix, so
// decade 4 gives "10K" and 15 gives "1aa". From 24 on the suffixes run out and it reads "1e24".
std::string amountTick(int decade) {
    static const char* suffix[] = {"", "K", "M", "B", "T", "aa", "ab", "ac"};
    int group = decade / 3;
    if (group > 7) return "1e" + std::to_string(decade);
    std::string lead = decade % 3 == 0 ? "1" : decade % 3 == 1 ? "10" : "100";
    return lead + suffix[group];
}

// Amounts on a log scale.
struct LogAxis {
    double lo, hi;  // log10 of the ends
    int from, to;   // pixels
    // Needs v above 0, as zero has no logarithm. `from` may exceed `to`: the chart passes the
    // bottom as `from`, because pixel rows count downwards while amounts grow upwards.
    int at(double v) const {
        double f = (std::log10(v) - lo) / (hi - lo);
        return static_cast<int>(std::lround(from + f * (to - from)));
    }
};

// Game time on a square-root scale: the first minutes, where purchases come every few seconds,
// stay readable beside the hours of the late game.
struct TimeAxis {
    double max;
    int from, to;
    // With max at 4 hours, 1 hour lands at sqrt(1/4), half way along the axis. Negative times are
    // clamped to 0 to keep the root defined.
    int at(double t) const {
        double f = std::sqrt(std::max(0.0, t) / max);
        return static_cast<int>(std::lround(from + f * (to - from)));
    }
};

}  // namespace

std::vector<Placed> placeMarks(const std::vector<int>& xs, const std::vector<int>& widths, int lo,
                               int hi) {
    constexpr int kGap = 3, kMaxRows = 4;
    int total = 0;
    for (int w : widths) total += w + kGap;
    // The total width divided by the strip's width, rounded up, and held between 1 and 4 rows. The
    // inner max avoids a division by zero for an empty strip.
    int rows = std::clamp((total + (hi - lo) - 1) / std::max(1, hi - lo), 1, kMaxRows);
    std::vector<Placed> out(xs.size());
    for (int row = 0; row < rows; ++row) {
        std::vector<size_t> mine;  // neighbours alternate between the rows
        for (size_t i = static_cast<size_t>(row); i < xs.size(); i += static_cast<size_t>(rows))
            mine.push_back(i);
        // Starting one gap before lo lets the first label stand exactly at lo. With lo 80, lines
        // at 100 and 105 and widths of 12, the labels start at 94 and 109: the second wanted 99
        // but must clear 94 + 12 + 3.
        int end = lo - kGap;
        for (size_t i : mine) {  // left to right, each as near its line as the last allows
            out[i] = {std::max(xs[i] - widths[i] / 2, end + kGap), row};
            end = out[i].left + widths[i];
        }
        int start = hi + kGap;
        // This pass only moves labels to the left. With hi at 115 in the same example the second
        // goes back to 103 and pushes the first to 88. If a row holds more than fits, the right
        // end is kept and the labels run past lo.
        for (auto it = mine.rbegin(); it != mine.rend(); ++it) {  // and back inside the right end
            out[*it].left = std::min(out[*it].left, start - kGap - widths[*it]);
            start = out[*it].left;
        }
    }
    return out;
}

bool drawChart(const Chart& given, const std::string& pngPath, std::string& error) {
    Chart chart = given;  // marks numbered from left to right
    std::stable_sort(chart.marks.begin(), chart.marks.end(),
                     [](const Mark& a, const Mark& b) { return a.x < b.x; });
    // Declared before the fonts and the surface, so it is destroyed after them.
    render::SdlLibs libs;
    if (!libs.ok()) {
        error = libs.error();
        return false;
    }
    render::FontPtr font(TTF_OpenFont(kFont, 14)), bold(TTF_OpenFont(kBoldFont, 18));
    if (!font || !bold) {
        error = std::string("the chart's font does not open: ") + TTF_GetError();
        return false;
    }
    // The panel lists one line per series and mark, so a long list makes the image taller. Of the
    // 90 pixels, 36 go to the panel's heading and gaps and 54 stay free below the last line.
    int height = std::max<int>(
        kMinHeight,
        kTop + 90 + kLineHeight * static_cast<int>(chart.series.size() + chart.marks.size()));
    render::SurfacePtr surface(
        SDL_CreateRGBSurfaceWithFormat(0, kWidth, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface) {
        error = std::string("no surface for the chart: ") + SDL_GetError();
        return false;
    }
    Canvas c{surface.get()};
    Text text{font.get()}, title{bold.get()};
    c.rect(0, 0, kWidth, height, 0xFFFFFF);

    // Starting at 10 keeps both axes from having zero length when the chart is empty or its values
    // are tiny.
    double xMax = 10, yMax = 10;
    for (const Series& s : chart.series)
        for (const auto& [x, y] : s.points) xMax = std::max(xMax, x), yMax = std::max(yMax, y);
    for (const Mark& m : chart.marks) xMax = std::max(xMax, m.x);
    int right = kWidth - kPanel, bottom = height - kBottomGap;
    // The extra 2 percent keeps the last point about 10 pixels inside the right end.
    TimeAxis ax{xMax * 1.02, kLeft, right};
    // The top is rounded up to a whole decade: a largest amount of 2.5 million has a logarithm of
    // 6.4, so the axis ends at 10M.
    LogAxis ay{0, std::ceil(std::log10(yMax)), bottom, kTop};

    title.draw(c, chart.title, kLeft, 12, 0x222222);
    text.draw(c, chart.xLabel + " (square-root scale)", right, bottom + 30, 0x444444, true);
    // Grid and ticks
    for (int d = 0; d <= static_cast<int>(ay.hi); ++d) {
        int y = ay.at(std::pow(10.0, d));
        c.rect(kLeft, y, right - kLeft, 1, d % 3 == 0 ? 0xD8D8D8 : 0xEEEEEE);
        if (d % 3 == 0 || ay.hi <= 8) text.draw(c, amountTick(d), kLeft - 8, y - 8, 0x444444, true);
    }
    const std::pair<double, const char*> xTicks[] = {
        {0, "0"},           {60, "1 min"},        {300, "5 min"},      {900, "15 min"},
        {1800, "30 min"},   {3600, "1 h"},        {7200, "2 h"},       {10800, "3 h"},
        {14400, "4 h"},     {21600, "6 h"},       {28800, "8 h"},      {43200, "12 h"},
        {64800, "18 h"},    {86400, "1 day"},     {172800, "2 days"},  {345600, "4 days"},
        {604800, "7 days"}, {1209600, "14 days"}, {2592000, "30 days"}};
    int lastTick = -1000;
    for (const auto& [v, label] : xTicks) {
        if (v > ax.max) break;
        int x = ax.at(v);
        // Labels need 60 pixels each. On a one-day chart the 1 and 5 minute ticks would stand 26
        // and 58 pixels from zero and are skipped; 15 minutes, at 101, is drawn.
        if (x - lastTick < 60) continue;
        lastTick = x;
        c.rect(x, kTop, 1, bottom - kTop, 0xE4E4E4);
        text.draw(c, label, x - text.width(label) / 2, bottom + 6, 0x444444);
    }
    // Milestones: a dashed line at each, its number in a strip above the plot, joined to the
    // line by a leader; numbers never overlap (see placeMarks).
    std::vector<int> xs;
    std::vector<int> widths;
    for (const Mark& m : chart.marks) {
        xs.push_back(ax.at(m.x));
        // The size is read after the push, so it is already this mark's number, counted from 1.
        // The 4 pixels pad the label by 2 on each side.
        widths.push_back(text.width(std::to_string(xs.size())) + 4);
    }
    // The strip may extend over the side panel's columns, since the panel itself starts lower, at
    // kTop.
    std::vector<Placed> placed = placeMarks(xs, widths, kLeft, kWidth - 12);
    for (size_t i = 0; i < chart.marks.size(); ++i) {
        const Mark& m = chart.marks[i];
        int phase = 0;
        // Marks in the default grey get a paler line, so that many of them do not drown the
        // curves; the number keeps the darker tone.
        uint32_t rgb = m.rgb == 0x555555 ? 0xBBBBBB : m.rgb;
        c.line(xs[i], kTop, xs[i], bottom, rgb, 1, true, phase);
        int labelY = kTop - kStripGap - kStripRow * (placed[i].row + 1);
        int centre = placed[i].left + widths[i] / 2;
        phase = 0;
        c.line(centre, labelY + kStripRow - 1, xs[i], kTop - 1, 0xAAAAAA, 1, false, phase);
        text.draw(c, std::to_string(i + 1), placed[i].left + 2, labelY, m.rgb);
    }
    // Series
    for (const Series& s : chart.series) {
        int phase = 0;
        bool have = false;
        int px = 0, py = 0;
        for (const auto& [x, y] : s.points) {
            // An amount of zero or less has no place on a log scale. Dropping `have` leaves a gap
            // instead of joining the points on either side.
            if (y <= 0) {
                have = false;
                continue;
            }
            int nx = ax.at(x), ny = ay.at(y);
            if (have) c.line(px, py, nx, ny, s.rgb, s.width, s.dashed, phase);
            px = nx, py = ny, have = true;
        }
    }
    c.rect(kLeft, kTop, 1, bottom - kTop, 0x444444);
    c.rect(kLeft, bottom, right - kLeft, 1, 0x444444);
    // The panel: the series, then the milestones by number.
    int px = right + 24, py = kTop;
    text.draw(c, chart.yLabel, px, py, 0x444444);
    py += kLineHeight * 3 / 2;
    for (const Series& s : chart.series) {
        int phase = 0;
        c.line(px, py + 9, px + 28, py + 9, s.rgb, s.width + 1, s.dashed, phase);
        text.draw(c, s.label, px + 36, py, 0x222222);
        py += kLineHeight;
    }
    py += kLineHeight / 2;
    for (size_t i = 0; i < chart.marks.size(); ++i) {
        const Mark& m = chart.marks[i];
        long t = std::lround(m.x);
        char when[32];
        if (t >= 86400)
            std::snprintf(when, sizeof when, "%ldd %02ld:%02ld", t / 86400, t / 3600 % 24,
                          t / 60 % 60);
        else
            std::snprintf(when, sizeof when, "%ld:%02ld:%02ld", t / 3600, t / 60 % 60, t % 60);
        text.draw(c, std::to_string(i + 1), px + 22, py, m.rgb, true);
        // What is left between the label's start and the right-aligned time, less a gap of 10
        // pixels.
        int room = kWidth - 12 - text.width(when) - 10 - (px + 30);
        text.draw(c, text.fitted(m.label, room), px + 30, py, 0x222222);
        text.draw(c, when, kWidth - 12, py, 0x555555, true);
        py += kLineHeight;
    }
    if (IMG_SavePNG(surface.get(), pngPath.c_str()) != 0) {
        error = "cannot write " + pngPath + ": " + IMG_GetError();
        return false;
    }
    return true;
}

}  // namespace autoplay::plot
