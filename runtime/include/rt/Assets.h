#pragma once
// The asset library: a catalogue of clip classes (JSON files under assets/) with
// their size, frames, labels and children. Screens create clips by class name and
// find children by instance name. Classes that carry code are bound to symbols:
// creating a bound symbol gives that C++ class, built from its catalogue entry.
//
// Catalogue format. Each file holds {"classes": {"<ClassName>": <entry>, ...}};
// comments (// and /* */) are allowed. An entry:
//   "kind"      "clip" (default), "button", "text", "shape" or "bitmap"
//   "width", "height"   the box the object covers from (0, 0)
//   "frames"    number of frames of a clip (default 1)
//   "labels"    {"label": frame, ...}
//   "play"      true: the clip plays from frame 1 (default: stopped at frame 1)
//   "label"     a button's caption
//   "color"     a shape's fill over its box: "#RRGGBB" or a number
//   "text"      a text field's settings (below)
//   "children"  [child, ...], bottom to top
// A child is an entry of its own with an instance name and a place:
//   "name"      instance name (found by getChildByName / need<T>)
//   "class"     a catalogue class: the child is made as that class (a bound class
//               through its factory); "width"/"height"/"text"/"label"/"color"
//               given here override the class's
//   "x", "y"    position in the parent; "alpha", "visible" as the object's own
//   "frames"    in a child, [first, last]: the parent frames it exists on (a
//               single number is the frame count of an inline clip, as in a class)
// Text settings: "text" or "html" (HTML wins), "size", "color", "bold", "align"
// ("left", "center", "right"), "input", "password", "maxChars", "restrict",
// "multiline", "wordWrap", "selectable", "autoSize" ("none", "left", "center",
// "right").
// Example:
//   {"classes": {
//     "LoginUi": {"width": 320, "height": 480, "frames": 2, "labels": {"a": 1, "b": 2},
//       "children": [
//         {"name": "txt_zh", "kind": "text", "x": 10, "y": 20, "width": 120, "height": 20,
//          "text": {"input": true, "maxChars": 16}},
//         {"name": "btn_ok", "kind": "button", "label": "OK", "x": 100, "y": 300,
//          "width": 80, "height": 30, "frames": [1, 1]},
//         {"name": "row", "class": "OtherClip", "x": 0, "y": 40}]},
//     "OtherClip": {"width": 320, "height": 40}}}
// Loading reports problems (bad JSON, unknown kinds, wrong types, a referenced
// class that does not exist, a cycle of classes) and keeps what it can.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "rt/Display.h"
#include "rt/Value.h"

namespace rt {

class Assets {
  public:
    static Assets& instance();

    // Loads every *.json catalogue file below a directory, in path order (later
    // files add classes and replace same-named ones); references are checked once
    // all are in. Returns the problems found (empty: all good).
    std::vector<std::string> loadDirectory(const std::filesystem::path& dir);
    // Loads one catalogue document ({"classes": {...}}); its references are checked
    // against everything loaded so far.
    std::vector<std::string> loadJson(const Json& doc, const std::string& source = "");
    void clear();

    bool has(std::string_view className) const;
    // The catalogue entry of a class, or null.
    const Json* entry(std::string_view className) const;
    std::vector<std::string> classNames() const;

    // A new object of the class (the bound C++ class if one is bound), or null when
    // the class is unknown. A bound symbol without an entry gives its bare object.
    DisplayObject::Ptr create(std::string_view className) const;
    template <class T> std::shared_ptr<T> createAs(std::string_view className) const {
        return std::dynamic_pointer_cast<T>(create(className));
    }
    // Fills obj (already constructed) from the class's entry: box, frames, labels,
    // children. Used by bound classes and by create.
    void build(DisplayObject& obj, std::string_view className) const;

    using Factory = std::function<DisplayObject::Ptr()>;
    // afterBuild runs on the new object once create has built it.
    using AfterBuild = std::function<void(DisplayObject&)>;
    void bind(std::string symbol, Factory factory, AfterBuild afterBuild = nullptr);
    // Binds T; when T has a member built(), create calls it once the object is built
    // (its children are there by then).
    template <class T> void bind(std::string symbol) {
        Factory f = [] { return std::static_pointer_cast<DisplayObject>(std::make_shared<T>()); };
        AfterBuild after;
        if constexpr (requires(T & t) { t.built(); })
            after = [](DisplayObject& o) { static_cast<T&>(o).built(); };
        bind(std::move(symbol), std::move(f), std::move(after));
    }
    bool isBound(std::string_view symbol) const;
    void unbindAll();

    // Called when code asks for a child that is not there (tests make it fail loudly).
    // The default prints to stderr; null restores it.
    using MissingHandler = std::function<void(const std::string& where, const std::string& child)>;
    void setMissingHandler(MissingHandler h);
    void reportMissing(const std::string& where, const std::string& child) const;

    // The directory the catalogue is read from by default: $ZANTOR_ASSETS if set,
    // else the source tree's assets/.
    static std::filesystem::path defaultDirectory();

    struct Impl;

  private:
    Assets();
    std::unique_ptr<Impl> impl_;
};

// A child a screen needs: reported through the missing handler when absent.
template <class T = DisplayObject>
std::shared_ptr<T> need(const DisplayObjectContainer& parent, std::string_view name) {
    auto c = std::dynamic_pointer_cast<T>(parent.getChildByName(name));
    if (!c)
        Assets::instance().reportMissing(parent.className().empty() ? parent.name() : parent.className(),
                                         std::string(name));
    return c;
}
template <class T = DisplayObject>
std::shared_ptr<T> need(const std::shared_ptr<DisplayObjectContainer>& parent, std::string_view name) {
    if (!parent) {
        Assets::instance().reportMissing("(null)", std::string(name));
        return nullptr;
    }
    return need<T>(*parent, name);
}

} // namespace rt
