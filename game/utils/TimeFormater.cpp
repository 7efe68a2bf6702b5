/*
 * Formats times and amounts, checks and measures texts, and builds sprites from digit, star and
 * effect clips. Of these, only the effects keep state, in one object behind effects(): playTX
 * makes a clip, startEffect adds and plays it at once or after the delay, and onEffectFrame takes
 * a play-once clip off its parent at the last frame. The lists in that object hold the clips and
 * the waiting starts until removeAll empties them.
 */
#include "utils/TimeFormater.h"

#include <cctype>
#include <cmath>
#include <cstdio>

#include "lang/utils/TimeFormaterLang.h"
#include "mvc/Mvc.h"
#include "rt/Assets.h"
#include "rt/Loop.h"

const Json& TimeFormater::colorName = TimeFormaterLang::colorName;

namespace {

// Owns the clip together with its frame hook, so the clip outlives its removal from the parent.
struct RunningEffect {
    std::shared_ptr<rt::MovieClip> effect;
    rt::Listener frameHandler;
};

// Effects started and delayed starts waiting, until removeAll.
struct EffectState {
    // The loop must outlive the pending starts that point into it.
    EffectState() { rt::Loop::instance(); }
    std::vector<RunningEffect> running;
    std::vector<rt::TaskHandle> pending;
};

EffectState& effects() {
    static EffectState state;
    return state;
}

// Expects v >= 0; from 10 up the number keeps all its digits.
std::string pad2(int64_t v) {
    return (v < 10 ? "0" : "") + std::to_string(v);
}

// Drops the hook but leaves the entry in the list, so the clip stays owned until removeAll.
void unhookEffect(const rt::MovieClip* effect) {
    for (auto& r : effects().running)
        if (r.effect.get() == effect) r.frameHandler.reset();
}

// Parameters by value: the handler that calls this may be unhooked meanwhile.
void onEffectFrame(rt::MovieClip* effect, std::string notification, int frame) {
    // Guards the clip for the rest of the call: a receiver of the notification could run
    // removeAll, and the parent lets go of it below.
    auto keep = effect->self();
    // Sent before the last-frame test, so a notification set for the last frame still goes out.
    // Frame 0 or an empty name sends nothing.
    if (frame > 0 && effect->currentFrame() == frame && !notification.empty())
        mvc::Facade::instance().sendNotification(notification);
    if (effect->currentFrame() != effect->totalFrames()) return;
    effect->stop();
    effect->removeFromParent();
    unhookEffect(effect);
}

void startEffect(const std::shared_ptr<rt::DisplayObjectContainer>& parent,
                 const std::shared_ptr<rt::MovieClip>& effect, bool once, const std::string& notification,
                 int frame) {
    // The parent may have gone during a delay; then nothing starts.
    if (!parent) return;
    parent->addChild(effect);
    RunningEffect r{effect, {}};
    if (once)
        r.frameHandler =
            effect->listen(rt::ev::ENTER_FRAME, [raw = effect.get(), notification, frame](rt::Event&) {
                onEffectFrame(raw, notification, frame);
            });
    effects().running.push_back(std::move(r));
    effect->play();
}

// From 10000 up the amount is given in ten thousands, cut to one decimal and not rounded: 129999
// gives trunc(129.999) / 10 = 12.9.
std::string amountText(int32_t v) {
    if (v < 10000) return std::to_string(v);
    return Lang::sprintf(TimeFormaterLang::lang5, std::trunc(v / 1000.0) / 10);
}

// The time texts hold at the ends of their range: a countdown at 999999999:59:59
// (over a hundred thousand years), a date within years 1 to 9999 in any zone.
constexpr double kLongestCountdown = 999999999.0 * 3600 + 3599;
constexpr double kFirstDate = -62135510400.0; // 1-01-02 00:00:00 UTC
constexpr double kLastDate = 253402214399.0;  // 9999-12-30 23:59:59 UTC

} // namespace

std::string TimeFormater::SecondsToSFormate(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0) return "00:00:00";
    // The cap keeps the conversions to int64_t in range.
    seconds = std::min(seconds, kLongestCountdown);
    // Hours don't roll over into days: 90061 seconds give "25:01:01".
    auto hours = static_cast<int64_t>(std::floor(seconds / 3600));
    auto minutes = static_cast<int64_t>(std::floor(std::fmod(seconds, 3600) / 60));
    auto secs = static_cast<int64_t>(std::floor(std::fmod(seconds, 60)));
    return pad2(hours) + ":" + pad2(minutes) + ":" + pad2(secs);
}

std::string TimeFormater::seconds2DateString(double seconds, int /*form*/) {
    // NaN would pass through the clamp, so it becomes 0 here, and so do the infinities.
    if (!std::isfinite(seconds)) seconds = 0;
    // Clamped before the cast, since converting a double beyond the range of int64_t is undefined.
    seconds = std::clamp(seconds, kFirstDate, kLastDate);
    auto t = rt::Loop::instance().localTime(static_cast<int64_t>(std::floor(seconds)));
    char buf[64];
    // Only the time is padded, as in "2024-3-5 07:08:09".
    std::snprintf(buf, sizeof buf, "%d-%d-%d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return buf;
}

void TimeFormater::showCombinText(rt::TextField& field, const std::vector<Lang::ColorRun>& runs) {
    field.setHtmlText(Lang::getColorHtml(runs));
}

std::shared_ptr<rt::Sprite> TimeFormater::addNumberByMc(const Json& number, std::string_view digitClass,
                                                        rt::DisplayObjectContainer& parent,
                                                        const Placement& placement, int align, bool replace,
                                                        const std::string& name) {
    // The old box is found by the name that the new one receives at the end.
    if (replace)
        if (auto old = parent.getChildByName(name)) parent.removeChild(old);
    auto box = std::make_shared<rt::Sprite>();
    box->moveTo(placement.x, placement.y);
    // A scale that is absent or 0 leaves the box at its natural size.
    if (placement.scaleX && *placement.scaleX != 0) box->setScaleX(*placement.scaleX);
    if (placement.scaleY && *placement.scaleY != 0) box->setScaleY(*placement.scaleY);
    parent.addChild(box);

    auto chars = characters(rt::toText(number));
    double n = static_cast<double>(chars.size());
    // Align 1 starts at the box's origin, 2 ends there, and any other value centres on it: three
    // characters of width 10 start at 0, -30 or -15.
    double offset = align == 1 ? 0 : align == 2 ? -n * placement.width : -n * placement.width / 2;
    for (size_t i = 0; i < chars.size(); ++i) {
        auto g = glyph(digitClass, chars[i]);
        // A character without a glyph leaves a gap, because positions follow the index.
        if (!g) continue;
        g->setX(offset + static_cast<double>(i) * placement.width);
        box->addChild(g);
    }
    box->setName(name);
    return box;
}

std::shared_ptr<rt::Sprite> TimeFormater::getNumMc(std::string_view text) {
    return getNumMcByColor(text, "bai_number");
}

std::shared_ptr<rt::Sprite> TimeFormater::getNumMcByColor(std::string_view text,
                                                          std::string_view digitClass) {
    auto box = std::make_shared<rt::Sprite>();
    auto chars = characters(text);
    // Walks from the last character to the first: the last sits at -10.6, the one before it at
    // -21.2, so the number grows leftwards from the origin.
    for (size_t k = 1; k <= chars.size(); ++k) {
        auto g = glyph(digitClass, chars[chars.size() - k]);
        if (!g) continue;
        g->setX(-10.6 * static_cast<double>(k));
        box->addChild(g);
    }
    return box;
}

std::shared_ptr<rt::Sprite> TimeFormater::getStars(int quality, int count) {
    auto row = std::make_shared<rt::Sprite>();
    // Guards the index into startColor; the caller gets an empty row, not null.
    if (quality < 1 || quality > 5) return row;
    for (int i = 0; i < count; ++i) {
        auto star = rt::Assets::instance().create(startColor[quality]);
        if (!star) {
            rt::Assets::instance().reportMissing("(asset library)", startColor[quality]);
            break;
        }
        star->setX(20.0 * i);
        row->addChild(star);
    }
    return row;
}

bool TimeFormater::setCompareText(rt::TextField& field, const Json& have, const Json& need) {
    int32_t h = rt::toInt(have), n = rt::toInt(need);
    std::string haveText = amountText(h);
    field.setText(haveText + "/" + amountText(n));
    rt::TextFormat colour;
    // The raw numbers are compared, not the shortened texts: 12345 against 12349 reads as 1.2 on
    // both sides yet is red.
    colour.color = h >= n ? 0x00FF00 : 0xFF0000;
    // Colours only the part before the slash, and runs after setText because the range refers to
    // the new text. The end is counted in UTF-16 units, not bytes.
    field.setTextFormat(colour, 0, static_cast<long>(rt::utf16Length(haveText)));
    return h >= n;
}

std::shared_ptr<rt::MovieClip> TimeFormater::playTX(const std::shared_ptr<rt::DisplayObjectContainer>& parent,
                                                    std::string_view effectClass, double x, double y,
                                                    bool once, double delay, const std::string& notification,
                                                    int frame) {
    auto effect = rt::Assets::instance().createAs<rt::MovieClip>(effectClass);
    if (!effect) {
        rt::Assets::instance().reportMissing("(asset library)", std::string(effectClass));
        return nullptr;
    }
    effect->setCacheAsBitmap(true);
    // Held still until startEffect plays it, which matters when there is a delay.
    effect->stop();
    effect->moveTo(x, y);
    if (delay <= 0) {
        startEffect(parent, effect, once, notification, frame);
        return effect;
    }
    // The waiting start holds the parent weakly, so it doesn't prolong the parent's life, but it
    // owns the effect.
    std::weak_ptr<rt::DisplayObjectContainer> weakParent = parent;
    effects().pending.push_back(rt::Loop::instance().setTimeout(
        [weakParent, effect, once, notification, frame] {
            startEffect(weakParent.lock(), effect, once, notification, frame);
        },
        delay));
    return effect;
}

void TimeFormater::removeAll() {
    auto& state = effects();
    // Moved into locals so that the shared lists are already empty when the clips and handles are
    // released on return.
    auto running = std::move(state.running);
    auto pending = std::move(state.pending);
    state.running.clear();
    state.pending.clear();
}

std::shared_ptr<rt::Bitmap> TimeFormater::cutBitmap(std::string_view clipClass, double x, double y, int width,
                                                    int height) {
    // Created first, so a missing class still yields a bitmap of the requested size.
    auto data = std::make_shared<rt::BitmapData>(width, height);
    auto art = rt::Assets::instance().create(clipClass);
    if (art)
        data->draw(*art, rt::Rect{x, y, static_cast<double>(width), static_cast<double>(height)},
                   rt::Point{-x, -y});
    else
        rt::Assets::instance().reportMissing("(asset library)", std::string(clipClass));
    return std::make_shared<rt::Bitmap>(data);
}

std::string TimeFormater::trim(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // Spaces inside the text go too: " a b " becomes "ab". Tabs stay.
    for (char c : text)
        if (c != '\r' && c != '\n' && c != ' ') out.push_back(c);
    return out;
}

bool TimeFormater::ckChinese(std::string_view text) {
    // Accepts 4 to 10 bytes of ASCII letters, digits and underscores.
    if (text.size() < 4 || text.size() > 10) return false;
    for (unsigned char c : text)
        if (c > 127 || !(std::isalnum(c) || c == '_')) return false;
    return true;
}

bool TimeFormater::ckMPhone(std::string_view text) {
    // The length is tested first because the code below reads up to text[10].
    if (text.size() < 11 || text[0] != '1') return false;
    if (std::string_view("34568").find(text[1]) == std::string_view::npos) return false;
    for (size_t i = 2; i < 11; ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

int TimeFormater::getLength(std::string_view text) {
    int n = 0;
    // Units above 255 count 2, so "ab" plus one ideograph is 4, and a surrogate pair is 4 as well.
    for (char16_t u : rt::toUtf16(text))
        n += u > 255 ? 2 : 1;
    return n;
}

std::string TimeFormater::cutToWidth(std::string_view text, int width) {
    std::string out;
    int counted = 0;
    for (const auto& c : characters(text)) {
        // Tested before a character is added, so the last one may pass the limit: at width 3, two
        // ideographs are both kept, counting 4.
        if (counted >= width) break;
        out += c;
        counted += getLength(c);
    }
    return out;
}

int TimeFormater::getUTC8Hour(int hour) {
    // Expects an hour from 0 to 23, as one day at most is taken off: 20 gives 28, then 4.
    int h = hour + 8;
    return h > 23 ? h - 24 : h;
}

std::vector<std::string> TimeFormater::characters(std::string_view text) {
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte tells the length of the UTF-8 sequence. A stray continuation byte counts
        // as 1, so the loop moves on, and substr shortens a sequence cut off at the end.
        size_t len = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        out.emplace_back(text.substr(i, len));
        i += len;
    }
    return out;
}

std::shared_ptr<rt::MovieClip> TimeFormater::glyph(std::string_view digitClass,
                                                   const std::string& character) {
    auto g = rt::Assets::instance().createAs<rt::MovieClip>(digitClass);
    if (!g) {
        rt::Assets::instance().reportMissing("(asset library)", std::string(digitClass));
        return nullptr;
    }
    g->stop();
    // Frames are found by label, an underscore before the character: "7" goes to "_7".
    g->gotoAndStop(std::string_view("_" + character));
    return g;
}
