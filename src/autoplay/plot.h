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

// x is game seconds; false with `error` on failure.
bool drawChart(const Chart& chart, const std::string& pngPath, std::string& error);

}  // namespace autoplay::plot
