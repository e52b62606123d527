#pragma once
// A small line chart on an SDL surface, written as PNG: amounts on a log scale over game time, one
// line per series, milestones as numbered vertical marks listed beside the chart.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace autoplay::plot {

struct Series {
    std::string label;
    std::vector<std::pair<double, double>> points;  // x, y; y <= 0 is left out
    uint32_t rgb = 0;
    bool dashed = false;
    int width = 2;
};

struct Mark {
    std::string label;
    double x = 0;
    uint32_t rgb = 0x555555;
};

struct Chart {
    std::string title;
    std::string xLabel, yLabel;
    std::vector<Series> series;
    std::vector<Mark> marks;
};

// Where the milestones' numbers stand in the strip above the plot: each label of `widths[i]`
// pixels as near above its line at `xs[i]` (sorted) as it can be without touching another, in as
// few rows as the labels need (neighbours alternating between the rows), between lo and hi.
struct Placed {
    int left = 0, row = 0;
};
std::vector<Placed> placeMarks(const std::vector<int>& xs, const std::vector<int>& widths, int lo,
                               int hi);

// x is game seconds; false with `error` on failure.
bool drawChart(const Chart& chart, const std::string& pngPath, std::string& error);

}  // namespace autoplay::plot
