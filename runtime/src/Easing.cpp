// The easing curves, each written on progress p in [0, 1] giving the share of the
// change done; easing() scales them to (t, b, c, d).
#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <string>

#include "rt/Tween.h"

namespace rt {
namespace {

using Curve = double (*)(double);

// The In curves run from 0 to 1; shaped derives the Out form, and the InOut form where a family
// has none of its own.
constexpr double kPi = std::numbers::pi;
constexpr double kBack = 1.70158;

double linear(double p) {
    return p;
}
double quadIn(double p) {
    return p * p;
}
double cubicIn(double p) {
    return p * p * p;
}
double quartIn(double p) {
    return p * p * p * p;
}
double quintIn(double p) {
    return p * p * p * p * p;
}
double sineIn(double p) {
    return 1 - std::cos(p * kPi / 2);
}
double expoIn(double p) {
    // The formula gives about 0.001 at 0, so the start is pinned to exactly 0.
    return p == 0 ? 0 : std::pow(2, 10 * (p - 1));
}
double circIn(double p) {
    return 1 - std::sqrt(1 - p * p);
}
// Dips below zero before rising: p 0.5 gives about -0.088. At p 1 the kBack terms cancel and leave
// 1.
double backIn(double p) {
    return p * p * ((kBack + 1) * p - kBack);
}

// Period 0.3 of the duration, amplitude the whole change.
double elasticIn(double p) {
    // The wave is slightly off zero at the start, so both ends are returned exactly.
    if (p == 0 || p == 1) return p;
    const double period = 0.3;
    const double s = period / 4;
    const double q = p - 1;
    return -(std::pow(2, 10 * q) * std::sin((q - s) * 2 * kPi / period));
}

// Four parabolic arcs that meet at 1. Since k is 2.75 squared, the first reaches 1 at p = 1 /
// 2.75; there the second starts at 0.25 + 0.75, also 1. The offsets of the later arcs work the
// same way.
double bounceOut(double p) {
    const double k = 7.5625;
    if (p < 1 / 2.75) return k * p * p;
    if (p < 2 / 2.75) {
        p -= 1.5 / 2.75;
        return k * p * p + 0.75;
    }
    if (p < 2.5 / 2.75) {
        p -= 2.25 / 2.75;
        return k * p * p + 0.9375;
    }
    p -= 2.625 / 2.75;
    return k * p * p + 0.984375;
}
double bounceIn(double p) {
    return 1 - bounceOut(1 - p);
}

// Back and Elastic shape their two halves differently from their In curve.
double backInOut(double p) {
    const double s = kBack * 1.525;
    double q = p * 2;
    if (q < 1) return 0.5 * (q * q * ((s + 1) * q - s));
    q -= 2;
    return 0.5 * (q * q * ((s + 1) * q + s) + 2);
}

double elasticInOut(double p) {
    if (p == 0 || p == 1) return p;
    const double period = 0.3 * 1.5;
    const double s = period / 4;
    const double q = p * 2 - 1; // in half durations, from the middle
    const double wave = std::sin((q - s) * 2 * kPi / period);
    if (q < 0) return -0.5 * std::pow(2, 10 * q) * wave;
    return 0.5 * std::pow(2, -10 * q) * wave + 1;
}

struct Family {
    Curve in;
    Curve inOut; // null: built from in
};

// The transparent comparator lets easing look up a string_view without building a string.
const std::map<std::string, Family, std::less<>>& families() {
    static const std::map<std::string, Family, std::less<>> all = {
        {"Sine", {sineIn, nullptr}},
        {"Quad", {quadIn, nullptr}},
        {"Cubic", {cubicIn, nullptr}},
        {"Quart", {quartIn, nullptr}},
        {"Quint", {quintIn, nullptr}},
        {"Expo", {expoIn, nullptr}},
        {"Circ", {circIn, nullptr}},
        {"Back", {backIn, backInOut}},
        {"Elastic", {elasticIn, elasticInOut}},
        {"Bounce", {bounceIn, nullptr}},
    };
    return all;
}

enum class Form { In, Out, InOut };

// Out is the In curve turned about the centre; InOut joins a half-size In to a half-size Out. For
// Quad, p 0.25 gives 0.4375 as Out and 0.125 as InOut, and p 0.75 gives 0.875 as InOut.
double shaped(Curve in, Form shape, double p) {
    switch (shape) {
    case Form::In:
        return in(p);
    case Form::Out:
        return 1 - in(1 - p);
    case Form::InOut:
        return p < 0.5 ? in(p * 2) / 2 : 1 - in(2 - p * 2) / 2;
    }
    return p;
}

Easing scaled(std::function<double(double)> f) {
    return [f = std::move(f)](double t, double b, double c, double d) {
        // A change with no duration is already finished, and this avoids dividing by zero.
        if (d <= 0) return b + c;
        // Clamping holds the value at the start before t 0 and at the end past d. With b 10, c 20,
        // d 10 and a linear curve, t 5 gives 20.
        return b + c * f(std::clamp(t / d, 0.0, 1.0));
    };
}

} // namespace

// The name is a prefix plus a family, such as "easeOutQuad"; anything unrecognised eases linearly.
Easing easing(std::string_view name) {
    // easeInOut must come before easeIn, which also matches its names and would leave "OutQuad" as
    // an unknown family.
    const std::pair<std::string_view, Form> prefixes[] = {
        {"easeInOut", Form::InOut}, {"easeIn", Form::In}, {"easeOut", Form::Out}};
    for (const auto& [prefix, shape] : prefixes) {
        if (!name.starts_with(prefix)) continue;
        auto it = families().find(name.substr(prefix.size()));
        if (it == families().end()) break;
        const Family fam = it->second;
        if (shape == Form::InOut && fam.inOut) return scaled(fam.inOut);
        return scaled([in = fam.in, form = shape](double p) { return shaped(in, form, p); });
    }
    return scaled(linear);
}

} // namespace rt
