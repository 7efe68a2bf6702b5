#pragma once
// Shared static helpers of the views: countdown and date texts, numbers drawn with
// digit clips, star rows, coloured texts, have/need comparisons, one-shot effects,
// checks of typed input, width counting, the UTC+8 hour and background cut-outs.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Lang.h"
#include "rt/Display.h"
#include "rt/TextField.h"

class TimeFormater {
  public:
    TimeFormater() = delete;

    // Quality colour names by quality 1 to 5 (element 0 holds 0).
    static const Json& colorName;
    // Star clip class by quality 1 to 5 (element 0 names no class).
    static inline const std::array<std::string, 6> startColor{"",      "Star1", "Star2",
                                                              "Star3", "Star4", "Star5"};

    // HH:MM:SS; "00:00:00" for 0 or less. Hours may have more than two digits.
    static std::string SecondsToSFormate(double seconds);
    // Local "Y-M-D HH:MM:SS" of epoch seconds (month and day unpadded). The game
    // only uses the form 2, which is the one written.
    static std::string seconds2DateString(double seconds, int form = 2);

    // Sets the field's HTML text to the coloured runs.
    static void showCombinText(rt::TextField& field, const std::vector<Lang::ColorRun>& runs);

    struct Placement {
        double x = 0, y = 0, width = 0;
        std::optional<double> scaleX{}, scaleY{};
    };
    // A container of digit clips, one per character of the number's text, at
    // placement (align 0 centred on x, 1 starting at x, 2 ending at x), named name
    // and added to parent. With replace, the parent's child of that name goes first.
    static std::shared_ptr<rt::Sprite> addNumberByMc(const Json& number, std::string_view digitClass,
                                                     rt::DisplayObjectContainer& parent,
                                                     const Placement& placement, int align = 0,
                                                     bool replace = false, const std::string& name = "zljb");
    // White digits ending at x 0, 10.6 apart.
    static std::shared_ptr<rt::Sprite> getNumMc(std::string_view text);
    static std::shared_ptr<rt::Sprite> getNumMcByColor(std::string_view text, std::string_view digitClass);
    // count stars of the quality's class, 20 apart from x 0.
    static std::shared_ptr<rt::Sprite> getStars(int quality, int count);

    // have "/" need, have in green when it reaches need, else red; amounts of 10000
    // and more in ten-thousands. Both are taken as integers. Gives have >= need.
    static bool setCompareText(rt::TextField& field, const Json& have, const Json& need);

    // Starts an effect clip at (x, y) in parent, after delay ms when delay > 0. With
    // once it plays one round, sending notification (no body) when it shows frame
    // (from 1; 0 sends nothing), and takes itself away on its last frame.
    static std::shared_ptr<rt::MovieClip> playTX(const std::shared_ptr<rt::DisplayObjectContainer>& parent,
                                                 std::string_view effectClass, double x = 0, double y = 0,
                                                 bool once = false, double delay = 0,
                                                 const std::string& notification = "", int frame = 0);
    // Unhooks every started effect and cancels every pending delayed start.
    static void removeAll();

    // A width x height bitmap holding the clip class's art from (x, y).
    static std::shared_ptr<rt::Bitmap> cutBitmap(std::string_view clipClass, double x, double y,
                                                 int width = 320, int height = 480);

    // Removes every CR, LF and space, wherever they stand.
    static std::string trim(std::string_view text);
    // 4 to 10 of A-Z, a-z, 0-9 and "_" (the account and password rule).
    static bool ckChinese(std::string_view text);
    // Begins with a mobile number: "1", one of 3 4 5 6 8, nine more digits.
    static bool ckMPhone(std::string_view text);
    // UTF-16 code units, those above 255 counting two.
    static int getLength(std::string_view text);
    // The text's first characters, each kept while the width counted before it
    // (as getLength counts) is below width: the last may end past it. A character
    // of two code units is kept or dropped whole.
    static std::string cutToWidth(std::string_view text, int width);
    // The hour in UTC+8 of a UTC hour.
    static int getUTC8Hour(int hour);

    // The characters of a text (UTF-8 code points), as the digit clips draw them.
    static std::vector<std::string> characters(std::string_view text);
    // A stopped digit clip on its frame "_" + character; left on its current frame
    // when it has no such label. Null when the class is unknown.
    static std::shared_ptr<rt::MovieClip> glyph(std::string_view digitClass, const std::string& character);
};
