/*
 * Estimates character widths and line height from the font size alone, and lets an installed
 * instance take the place of the built-in fallback.
 */
#include "rt/TextField.h"

namespace rt {

namespace {
const TextMetrics* installedMetrics = nullptr;
} // namespace

std::vector<double> TextMetrics::advances(const std::u16string& line, double size, bool) const {
    const double narrow = size / 2;
    std::vector<double> out;
    out.reserve(line.size());
    for (char16_t c : line)
        out.push_back(c > 255 ? 2 * narrow : narrow);
    return out;
}

double TextMetrics::lineHeight(double size) const {
    return size + 4;
}

const TextMetrics& TextMetrics::current() {
    static const TextMetrics fallback;
    return installedMetrics ? *installedMetrics : fallback;
}

void TextMetrics::install(const TextMetrics* m) {
    // Only the pointer is kept, so the object must outlive its use here; null brings the fallback
    // back.
    installedMetrics = m;
}

} // namespace rt
