#pragma once
// The check a player's text passes before it is sent: not blank, only the allowed
// characters (ASCII digits and letters, the ideographs U+4E00 to U+9FA5, the
// full-width 。，？！, the ASCII , ! ? . and white space), and no wider than the
// limit as getLength counts.
#include <string_view>

class PlayerText {
  public:
    enum class Fault { None, Blank, Character, Width };

    static Fault check(std::string_view text, int maxWidth);
};
