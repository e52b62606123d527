#pragma once
// Reading an object's look from its style keys, and the SVG of the shapes drawn for it.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/object.h"

namespace render {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Rgba&) const = default;
};

// "#rgb", "#rrggbb" or "#rrggbbaa"; nothing for anything else.
std::optional<Rgba> parseColour(const std::string& text);
std::string hexColour(Rgba c);  // "#rrggbb"; alpha is written separately in SVG
Rgba darker(Rgba c, float factor);

enum class Align { Left, Center, Right };

// The style keys the renderer understands, with the defaults of each kind filled in.
struct Look {
    std::optional<Rgba> fill, fill2, border;
    float borderWidth = 3;  // canvas units
    float radius = 0;       // canvas units
    bool round = false;
    Rgba text{0x2b, 0x2b, 0x2b, 255};
    Rgba bar{0xf4, 0xc4, 0x30, 255};
    Align align = Align::Left;
    bool bold = false;
    float opacity = 1;
    const std::string* icon = nullptr;  // the style's own: lives as long as the object's style
};
Look lookOf(const engine::Object& o);

// A buy button's price as the game marks it (style "price"): affordable, short, or the top.
enum class PriceState { None, Short, Max };
PriceState priceStateOf(const engine::Object& o);

// A filled shape at an exact pixel size: everything that decides its pixels.
struct Shape {
    int w = 0, h = 0;
    Rgba fill, fill2;  // fill2 == fill: no gradient
    std::optional<Rgba> border;
    float borderWidth = 0, radius = 0;  // pixels
    bool round = false;
    // Appends the bytes that tell this shape's pixels apart from any other shape's.
    void appendKey(std::string& out) const;
    std::string svg() const;
};

// The engine flame under a ship, as an SVG of the given size.
std::string flameSvg(int w, int h);

}  // namespace render
