/*
 * Turns an object's style strings into a Look with defaults filled in, and writes shapes and a
 * flame as SVG text. A table pairs each key with a small function that stores the parsed value in
 * a Styled record, which readStyle keeps on the object so that later calls of lookOf skip the
 * parsing. The price mark is the exception: it is read from the raw style on each call. Shape
 * knows nothing of objects; its appendKey and svg must agree on which fields affect the picture.
 */
#include "render/style.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace render {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// strtof reads a leading number and ignores what follows, so "12px" gives 12, while text without a
// number leaves end at the start and gives nothing. Infinity and NaN are refused as well, so the
// clamps in lookOf work on finite values.
std::optional<float> numberOf(const std::string& v) {
    char* end = nullptr;
    float f = std::strtof(v.c_str(), &end);
    if (end == v.c_str() || !std::isfinite(f)) return std::nullopt;
    return f;
}

// Other words count as false rather than as unset, so the "bold" key with the value "normal"
// overrides a button's bold default.
bool flagOf(const std::string& v) {
    return v == "true" || v == "1" || v == "bold";
}

// What the style keys set; the kind's defaults fill in what a scene leaves out.
struct Styled {
    std::optional<Rgba> fill, fill2, border, text, bar;
    std::optional<float> radius, borderWidth, opacity;
    std::optional<Align> align;
    std::optional<bool> bold;
    bool round = false;
    std::string icon;
};

using StyleKey = void (*)(Styled&, const std::string&);
struct StyleEntry {
    const char* key;
    StyleKey apply;
};
constexpr StyleEntry kStyleKeys[] = {
    {"fill", [](Styled& s, const std::string& v) { s.fill = parseColour(v); }},
    {"fill2", [](Styled& s, const std::string& v) { s.fill2 = parseColour(v); }},
    {"border", [](Styled& s, const std::string& v) { s.border = parseColour(v); }},
    {"color", [](Styled& s, const std::string& v) { s.text = parseColour(v); }},
    {"bar", [](Styled& s, const std::string& v) { s.bar = parseColour(v); }},
    {"radius", [](Styled& s, const std::string& v) { s.radius = numberOf(v); }},
    {"border_width", [](Styled& s, const std::string& v) { s.borderWidth = numberOf(v); }},
    {"opacity", [](Styled& s, const std::string& v) { s.opacity = numberOf(v); }},
    {"align",
     [](Styled& s, const std::string& v) {
         s.align = v == "center" ? Align::Center : v == "right" ? Align::Right : Align::Left;
     }},
    {"bold", [](Styled& s, const std::string& v) { s.bold = flagOf(v); }},
    {"shape", [](Styled& s, const std::string& v) { s.round = v == "round"; }},
    {"icon", [](Styled& s, const std::string& v) { s.icon = v; }},
};

// Read once per object and kept on it (a clone shares its template's reading).
const Styled& readStyle(const engine::Object& o) {
    // The reading happens once, so a change to o.style shows in the look only after parsedStyle is
    // reset.
    if (!o.parsedStyle) {
        auto s = std::make_shared<Styled>();
        for (const auto& [key, value] : o.style)
            for (const auto& e : kStyleKeys)
                if (key == e.key) e.apply(*s, value);
        o.parsedStyle = std::move(s);
    }
    // The stored pointer has lost its type: the cast holds only while nothing but a Styled is put
    // in parsedStyle.
    return *static_cast<const Styled*>(o.parsedStyle.get());
}

std::string number(float f) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(f));
    return buf;
}

std::string paint(Rgba c) {
    std::string s = "\"" + hexColour(c) + "\"";
    return c.a == 255 ? s : s + " fill-opacity=\"" + number(c.a / 255.0f) + "\"";
}

}  // namespace

std::optional<Rgba> parseColour(const std::string& text) {
    if (text.empty() || text[0] != '#') return std::nullopt;
    std::string h = text.substr(1);
    // Each short digit is doubled, so "#fa3" becomes ffaa33.
    if (h.size() == 3) h = {h[0], h[0], h[1], h[1], h[2], h[2]};
    if (h.size() != 6 && h.size() != 8) return std::nullopt;
    // Alpha starts at 255, so six digits give an opaque colour and only eight overwrite it.
    uint8_t v[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < h.size(); i += 2) {
        int hi = hexDigit(h[i]), lo = hexDigit(h[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        v[i / 2] = static_cast<uint8_t>(hi * 16 + lo);
    }
    return Rgba{v[0], v[1], v[2], v[3]};
}

std::string hexColour(Rgba c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.r, c.g, c.b);
    return buf;
}

// The factor belongs between 0 and 1: 200 at 0.8 gives 160, but at 1.5 it would give 300, which
// does not fit a byte.
Rgba darker(Rgba c, float factor) {
    auto f = [factor](uint8_t v) { return static_cast<uint8_t>(std::lround(v * factor)); };
    return {f(c.r), f(c.g), f(c.b), c.a};
}

PriceState priceStateOf(const engine::Object& o) {
    auto it = o.style.find("price");
    if (it == o.style.end()) return PriceState::None;
    return it->second == "short" ? PriceState::Short
           : it->second == "max" ? PriceState::Max
                                 : PriceState::None;
}

Look lookOf(const engine::Object& o) {
    const Styled& st = readStyle(o);
    bool button = o.kind == engine::Kind::Button;
    bool slider = o.kind == engine::Kind::Slider;
    Look l;
    l.fill = st.fill;
    l.fill2 = st.fill2;
    l.border = st.border;
    if (button && !l.fill) l.fill = Rgba{0xf0, 0xd9, 0xa8, 255};  // a step darker than a panel
    if (button && !l.border) l.border = Rgba{0x8a, 0x5a, 0x3c, 255};
    // This comes after the defaults and replaces even colours the scene has set. Both fills get
    // the same value, which is what drops the gradient.
    if (button && priceStateOf(o) == PriceState::Max) {
        l.fill = l.fill2 = Rgba{0xdc, 0xeb, 0xc6, 255};  // a finished, flat green badge
        l.border = Rgba{0x6f, 0x9a, 0x4c, 255};
    }
    if (slider && !l.fill) l.fill = Rgba{0xff, 0xf6, 0xe0, 255};
    // A panel as large as the canvas is a backdrop: it has no corners to round.
    bool backdrop =
        o.layer == engine::Layer::UI && o.w >= engine::kCanvasWidth && o.h >= engine::kCanvasHeight;
    // A slider's ends become half circles: 200 by 24 gives a radius of 12.
    float defaultRadius = slider ? std::min(o.w, o.h) / 2 : backdrop ? 0 : 12;
    l.radius = std::max(0.0f, st.radius.value_or(defaultRadius));
    l.borderWidth = std::max(0.0f, st.borderWidth.value_or(3));
    l.round = st.round;
    if (st.text) l.text = *st.text;
    if (st.bar) l.bar = *st.bar;
    l.align = st.align.value_or(button ? Align::Center : Align::Left);
    l.bold = st.bold.value_or(button);
    l.opacity = std::clamp(st.opacity.value_or(1), 0.0f, 1.0f);
    // Points into the Styled kept on the object, so the Look must not outlive that reading.
    if (!st.icon.empty()) l.icon = &st.icon;
    return l;
}

// Called for every shape of every frame: raw bytes, no formatting. Sizes below a tenth of a
// pixel do not change the pixels.
void Shape::appendKey(std::string& out) const {
    auto put = [&out](auto v) { out.append(reinterpret_cast<const char*>(&v), sizeof v); };
    // Rounding lets near-equal sizes share a key: 2.46 and 2.54 both become 25.
    auto tenths = [](float v) { return static_cast<int32_t>(std::lround(v * 10)); };
    Rgba none{0, 0, 0, 0};
    out += "shape ";
    put(w);
    put(h);
    put(fill);
    put(fill2);
    put(border.value_or(none));
    put(tenths(borderWidth));
    put(tenths(radius));
    // The first bit tells a missing border from a fully transparent black one, which puts the same
    // four colour bytes.
    put(static_cast<uint8_t>((border ? 1 : 0) | (round ? 2 : 0)));
}

std::string Shape::svg() const {
    // SVG centres a stroke on its outline, so the outline moves inwards by half the border to keep
    // the stroke inside the picture. At 100 by 40 with a border of 4, the inset is 2 and the
    // outline 96 by 36.
    float bw = border ? std::min(borderWidth, std::min(w, h) / 2.0f) : 0;
    float inset = bw / 2;
    float iw = std::max(0.0f, w - bw), ih = std::max(0.0f, h - bw);
    std::string s = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) +
                    "\" height=\"" + std::to_string(h) + "\">";
    std::string fillRef = "fill=" + paint(fill);
    // With a gradient the alphas go into the two stops, and the fill becomes a reference to it
    // without a fill-opacity of its own.
    if (!(fill2 == fill)) {
        s += "<defs><linearGradient id=\"g\" x1=\"0%\" y1=\"0%\" x2=\"0%\" y2=\"100%\">"
             "<stop offset=\"0\" stop-color=\"" +
             hexColour(fill) + "\" stop-opacity=\"" + number(fill.a / 255.0f) +
             "\"/><stop offset=\"1\" stop-color=\"" + hexColour(fill2) + "\" stop-opacity=\"" +
             number(fill2.a / 255.0f) + "\"/></linearGradient></defs>";
        fillRef = "fill=\"url(#g)\"";
    }
    std::string stroke;
    if (border && bw > 0)
        stroke = " stroke=\"" + hexColour(*border) + "\" stroke-opacity=\"" +
                 number(border->a / 255.0f) + "\" stroke-width=\"" + number(bw) + "\"";
    if (round) {
        s += "<ellipse cx=\"" + number(w / 2.0f) + "\" cy=\"" + number(h / 2.0f) + "\" rx=\"" +
             number(iw / 2) + "\" ry=\"" + number(ih / 2) + "\" " + fillRef + stroke + "/>";
    } else {
        float r = std::min(radius, std::min(iw, ih) / 2);
        s += "<rect x=\"" + number(inset) + "\" y=\"" + number(inset) + "\" width=\"" + number(iw) +
             "\" height=\"" + number(ih) + "\" rx=\"" + number(r) + "\" ry=\"" + number(r) + "\" " +
             fillRef + stroke + "/>";
    }
    return s + "</svg>";
}

std::string flameSvg(int w, int h) {
    std::string W = std::to_string(w), H = std::to_string(h);
    float fw = static_cast<float>(w), fh = static_cast<float>(h);
    auto drop = [&](float scale, const char* colour) {
        // The drop hangs from the top edge and narrows to a point at the bottom. For 20 by 40 at
        // scale 0.7, half is 7 and bottom 28, so it runs from x 3 to 17 and ends at y 28.
        float half = fw / 2 * scale, top = 0, bottom = fh * scale;
        return "<path d=\"M" + number(fw / 2 - half) + "," + number(top) + " Q" +
               number(fw / 2 - half) + "," + number(bottom * 0.55f) + " " + number(fw / 2) + "," +
               number(bottom) + " Q" + number(fw / 2 + half) + "," + number(bottom * 0.55f) + " " +
               number(fw / 2 + half) + "," + number(top) + " Z\" fill=\"" + colour + "\"/>";
    };
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + W + "\" height=\"" + H + "\">" +
           drop(1.0f, "#e8552b") + drop(0.7f, "#f7a531") + drop(0.4f, "#fff1a8") + "</svg>";
}

}  // namespace render
