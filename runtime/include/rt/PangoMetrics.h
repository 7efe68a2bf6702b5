#pragma once
// Text metrics from the fonts the painter draws with, so that what the game
// measures (text width, line height, the character at a point) is what shows.
#include <memory>
#include <string>
#include <vector>

#include "rt/TextField.h"

namespace rt {

class PangoMetrics : public TextMetrics {
  public:
    // The one instance of the process (fonts are loaded once).
    static PangoMetrics& shared();
    ~PangoMetrics() override;

    std::vector<double> advances(const std::u16string& line, double size, bool bold) const override;
    double lineHeight(double size) const override;
    // Distance from a line's top to its baseline.
    double ascent(double size, bool bold) const;

    // The face every text is set in: one face with CJK coverage, so that the
    // game's fonts, which we do not have, all measure and draw alike.
    static constexpr const char* kFamily = "WenQuanYi Micro Hei";

    struct Impl;
    Impl& impl() const { return *impl_; }

  private:
    PangoMetrics();
    std::unique_ptr<Impl> impl_;
};

} // namespace rt
