// The asset catalogue: loading and checking catalogue files, and building display
// objects from their entries (see Assets.h for the format).
#include "rt/Assets.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

#include "rt/Domain.h"
#include "rt/JsonParse.h"
#include "rt/TextField.h"

#ifndef ZANTOR_ASSET_DIR
// Last resort of defaultDirectory(): it is used when the build defines no directory and
// ZANTOR_ASSETS is unset or empty. Being relative, it depends on the process's working directory.
#define ZANTOR_ASSET_DIR "assets"
#endif

namespace rt {

namespace {

// The functions bound to one symbol, with the code domain that was current at bind(). create()
// enters that domain before running either function, and dropDomain() finds the bindings to erase
// by it.
struct Binding {
    Assets::Factory factory;
    Assets::AfterBuild afterBuild;
    DomainId domain = 0;
};

// These are the names makeKind() answers to, and the two must change together: a name only here
// passes the check but builds nothing, a name only there builds but is reported as unknown.
const std::set<std::string, std::less<>> kKinds = {"clip", "button", "text", "shape", "bitmap"};

// A missing kind, or one that is not a text, reads as "clip". An unknown text is passed on as it
// is, so makeKind() gives null for it.
std::string kindOf(const Json& e) {
    auto it = e.find("kind");
    return it != e.end() && it->is_string() ? it->get<std::string>() : "clip";
}

DisplayObject::Ptr makeKind(std::string_view kind) {
    if (kind == "clip") return std::make_shared<MovieClip>();
    if (kind == "button") return std::make_shared<SimpleButton>();
    if (kind == "text") return std::make_shared<TextField>();
    if (kind == "shape") return std::make_shared<Shape>();
    if (kind == "bitmap") return std::make_shared<Bitmap>();
    return nullptr;
}

// A whole number of an entry held inside int's range (frames, labels, sizes).
int whole(const Json& v) {
    // Saturating matters for the range checks: 4294967297 becomes 2147483647 and fails a frame
    // limit, where a wrapping conversion would turn it into 1 and let it pass.
    return clampToInt(v);
}

// Strict on purpose of type: the text "12" is not converted but gives the fallback, the same as a
// missing key. flag() and str() below treat a wrong type in the same way.
double num(const Json& e, const char* key, double fallback) {
    auto it = e.find(key);
    return it != e.end() && it->is_number() ? it->get<double>() : fallback;
}

bool flag(const Json& e, const char* key, bool fallback) {
    auto it = e.find(key);
    return it != e.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

// There is no fallback to pass, so a missing key and an empty text look alike; callers that must
// tell them apart test contains() first.
std::string str(const Json& e, const char* key) {
    auto it = e.find(key);
    return it != e.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// "#RRGGBB", "0xRRGGBB" or a number.
std::optional<uint32_t> colorOf(const Json& v) {
    if (v.is_number()) return toUint(v);
    if (!v.is_string()) return std::nullopt;
    std::string s = v.get<std::string>();
    // toNumber() knows hex only by its "0x" prefix, so "#FF8000" is read as "0xFF8000", which is
    // 16744448. Texts without either prefix are read as decimal numbers.
    if (s.starts_with("#")) s = "0x" + s.substr(1);
    const double n = toNumber(std::string_view(s));
    // Only NaN differs from itself, so this catches texts that are no number, such as "red".
    if (n != n) return std::nullopt;
    return toUint(n);
}

bool validColor(const Json& v) {
    return colorOf(v).has_value();
}

// A child's timeline frames: [first, last] or a single frame.
std::optional<std::pair<int, int>> rangeOf(const Json& child) {
    // Only the array form is a place on the parent's timeline: [5] gives 5 to 5 and [2, 8] gives 2
    // to 8. A plain number is the child's own length and gives nothing here. Order and lower bound
    // are not checked, so callers must test first >= 1 and first <= last.
    auto it = child.find("frames");
    if (it == child.end() || !it->is_array()) return std::nullopt;
    const Json& a = *it;
    if (a.size() == 2 && a[0].is_number_integer() && a[1].is_number_integer())
        return std::pair{whole(a[0]), whole(a[1])};
    if (a.size() == 1 && a[0].is_number_integer()) return std::pair{whole(a[0]), whole(a[0])};
    return std::nullopt;
}

TextAlign alignOf(const std::string& s) {
    if (s == "center") return TextAlign::Center;
    if (s == "right") return TextAlign::Right;
    return TextAlign::Left;
}

// Accepts a boolean as well as a word: true means left, false means none. Unknown words and other
// types give none.
AutoSize autoSizeOf(const Json& v) {
    if (v.is_boolean()) return v.get<bool>() ? AutoSize::Left : AutoSize::None;
    const std::string s = v.is_string() ? v.get<std::string>() : "";
    if (s == "left") return AutoSize::Left;
    if (s == "center") return AutoSize::Center;
    if (s == "right") return AutoSize::Right;
    return AutoSize::None;
}

// Each setting falls back to what the field has now, so an instance of a class changes just the
// settings it names and keeps the rest of its class's text format.
void applyText(TextField& tf, const Json& t) {
    if (!t.is_object()) return;
    tf.setType(flag(t, "input", tf.isInput()) ? TextType::Input : TextType::Dynamic);
    tf.setDisplayAsPassword(flag(t, "password", tf.displayAsPassword()));
    tf.setMaxChars(clampToInt(num(t, "maxChars", tf.maxChars())));
    // Guarded by contains() because str() has no fallback: without the guard, an entry that does
    // not mention "restrict" would replace the field's present value with "".
    if (t.contains("restrict")) tf.setRestrict(str(t, "restrict"));
    tf.setMultiline(flag(t, "multiline", tf.multiline()));
    tf.setWordWrap(flag(t, "wordWrap", tf.wordWrap()));
    tf.setSelectable(flag(t, "selectable", tf.selectable()));
    if (t.contains("size")) tf.setFontSize(num(t, "size", tf.fontSize()));
    if (t.contains("bold")) tf.setBold(flag(t, "bold", tf.bold()));
    if (t.contains("color"))
        if (auto c = colorOf(t["color"])) tf.setTextColor(*c);
    if (t.contains("align")) tf.setAlign(alignOf(str(t, "align")));
    // When both are given, "html" wins and "text" is not read.
    if (t.contains("html"))
        tf.setHtmlText(str(t, "html"));
    else if (t.contains("text"))
        tf.setText(str(t, "text"));
    if (t.contains("autoSize")) tf.setAutoSize(autoSizeOf(t["autoSize"]));
}

// What an entry sets on the object itself (a class instance's overrides too).
void applyOwn(DisplayObject& obj, const Json& e) {
    // The box comes first because the shape and bitmap steps below read their size from it. An
    // entry that names only one side keeps the other: width 50 on a 100 by 40 box gives 50 by 40.
    if (e.contains("width") || e.contains("height")) {
        const Rect old = obj.box();
        obj.setBox({old.x, old.y, num(e, "width", old.width), num(e, "height", old.height)});
    }
    if (auto* tf = dynamic_cast<TextField*>(&obj); tf && e.contains("text")) applyText(*tf, e["text"]);
    if (auto* b = dynamic_cast<SimpleButton*>(&obj); b && e.contains("label")) b->setLabel(str(e, "label"));
    // The colour becomes a filled rectangle covering the box from the object's own origin. The old
    // drawing is cleared first, so an instance's colour replaces its class's instead of being
    // painted over it. A colour that cannot be read is drawn as 0.
    if (auto* s = dynamic_cast<Shape*>(&obj); s && e.contains("color")) {
        s->graphics.clear();
        s->graphics.beginFill(colorOf(e["color"]).value_or(0));
        s->graphics.drawRect(0, 0, obj.box().width, obj.box().height);
        s->graphics.endFill();
    }
    // Gives the bitmap new pixel data of the box's size, in whole pixels: 20.7 becomes 20 and a
    // negative size becomes 0.
    if (auto* bm = dynamic_cast<Bitmap*>(&obj); bm && (e.contains("width") || e.contains("height")))
        bm->setBitmapData(std::make_shared<BitmapData>(std::max(0, clampToInt(obj.box().width)),
                                                       std::max(0, clampToInt(obj.box().height))));
}

// Collects the problems of one entry and the classes it refers to.
class Checker {
  public:
    // Both lists belong to the caller and are kept by reference, so they must outlive the checker.
    Checker(std::vector<std::string>& problems, std::vector<std::pair<std::string, std::string>>& refs)
        : problems_(problems), refs_(refs) {}

    // Checks one entry and, through children(), the entries below it. A problem does not end the
    // check, so one load reports as much as it can; only an entry that is no object stops here, as
    // nothing can be read from it. parentFrames matters just for a child placed on its parent's
    // timeline.
    void entry(const Json& e, const std::string& where, bool isChild, int parentFrames) {
        if (!e.is_object()) return problem(where, "not an object");
        const bool hasClass = isChild && e.contains("class");
        if (hasClass && !e["class"].is_string()) problem(where, "\"class\" is not a text");
        // References are collected rather than looked up here, because check() resolves them
        // against the whole catalogue once the walk is done.
        if (hasClass && e["class"].is_string()) refs_.emplace_back(where, e["class"].get<std::string>());
        if (e.contains("kind") && (!e["kind"].is_string() || !kKinds.contains(e["kind"].get<std::string>())))
            problem(where, "unknown kind " + e["kind"].dump());
        for (const char* key : {"x", "y", "width", "height", "alpha"})
            if (e.contains(key) && !e[key].is_number())
                problem(where, std::string("\"") + key + "\" is not a number");
        for (const char* key : {"play", "visible"})
            if (e.contains(key) && !e[key].is_boolean())
                problem(where, std::string("\"") + key + "\" is not true or false");
        if (e.contains("color") && !validColor(e["color"])) problem(where, "bad \"color\"");
        if (e.contains("label") && !e["label"].is_string()) problem(where, "\"label\" is not a text");
        if (e.contains("text") && !e["text"].is_object()) problem(where, "\"text\" is not an object");
        if (e.contains("text") && e["text"].is_object()) text(e["text"], where);
        // The entry's own length is needed first: labels must lie within it, and so must the frame
        // ranges of the children.
        const int frames = ownFrames(e, where, isChild, parentFrames);
        labels(e, where, frames);
        children(e, where, frames);
    }

  private:
    void problem(const std::string& where, const std::string& what) {
        problems_.push_back(where + ": " + what);
    }

    // Returns the entry's own timeline length. For a child an array is its place on the parent's
    // timeline, so its own length is 1; [8, 12] under a parent of 10 frames is reported. A bad
    // value also gives 1, so that the labels and children can still be checked.
    int ownFrames(const Json& e, const std::string& where, bool isChild, int parentFrames) {
        auto it = e.find("frames");
        if (it == e.end()) return 1;
        if (isChild && it->is_array()) {
            auto r = rangeOf(e);
            if (!r || r->first < 1 || r->first > r->second)
                problem(where, "bad \"frames\" " + it->dump() + " (want [first, last])");
            else if (r->second > parentFrames)
                problem(where,
                        "\"frames\" " + it->dump() + " beyond the parent's " + std::to_string(parentFrames));
            return 1;
        }
        if (!it->is_number_integer() || whole(*it) < 1) {
            problem(where, "bad \"frames\" " + it->dump());
            return 1;
        }
        return whole(*it);
    }

    void labels(const Json& e, const std::string& where, int frames) {
        auto it = e.find("labels");
        if (it == e.end()) return;
        if (!it->is_object()) return problem(where, "\"labels\" is not an object");
        // Frames count from 1 and the last one is included: with 10 frames, labels on 1 and 10
        // pass, while 0 and 11 are reported.
        for (const auto& [label, frame] : it->items())
            if (!frame.is_number_integer() || whole(frame) < 1 || whole(frame) > frames)
                problem(where, "label \"" + label + "\" on a frame it does not have: " + frame.dump());
    }

    void children(const Json& e, const std::string& where, int frames) {
        auto it = e.find("children");
        if (it == e.end()) return;
        if (!it->is_array()) return problem(where, "\"children\" is not a list");
        int index = 0;
        for (const Json& c : *it) {
            // The path in a message uses the child's name, or its position counted from 0 when it
            // has none, as in "ui.json: Panel.[2]".
            const std::string name = c.is_object() && c.contains("name") && c["name"].is_string()
                                         ? c["name"].get<std::string>()
                                         : "[" + std::to_string(index) + "]";
            entry(c, where + "." + name, true, frames);
            ++index;
        }
    }

    // Reports wrongly typed settings, which applyText() would otherwise replace with a fallback
    // without a word.
    void text(const Json& t, const std::string& where) {
        for (const char* key : {"size", "maxChars"})
            if (t.contains(key) && !t[key].is_number())
                problem(where, std::string("text \"") + key + "\" is not a number");
        for (const char* key : {"bold", "input", "password", "multiline", "wordWrap", "selectable"})
            if (t.contains(key) && !t[key].is_boolean())
                problem(where, std::string("text \"") + key + "\" is not true or false");
        for (const char* key : {"text", "html", "restrict", "align"})
            if (t.contains(key) && !t[key].is_string())
                problem(where, std::string("text \"") + key + "\" is not a text");
        if (t.contains("color") && !validColor(t["color"])) problem(where, "bad text \"color\"");
    }

    std::vector<std::string>& problems_;
    std::vector<std::pair<std::string, std::string>>& refs_;
};

// Classes a class entry refers to, directly or through inline children.
void referencesOf(const Json& e, std::vector<std::string>& out) {
    // Recurses through inline children; the depth limit in merge() bounds how far, since entries
    // nested deeper are not stored.
    auto it = e.find("children");
    if (it == e.end() || !it->is_array()) return;
    for (const Json& c : *it) {
        if (!c.is_object()) continue;
        if (c.contains("class") && c["class"].is_string()) {
            out.push_back(c["class"].get<std::string>());
            // Children written beside a "class" are not followed, because Builder::make() does not
            // build them either: the instance gets its children from its class.
            continue;
        }
        referencesOf(c, out);
    }
}

void defaultMissing(const std::string& where, const std::string& child) {
    std::cerr << "asset: missing child \"" << child << "\" in \"" << where << "\"\n";
}

} // namespace

// The state behind the catalogue. classes and sources are filled together under the same names, so
// a stored class has a source for its messages. bindings is separate: a symbol may be bound
// without an entry, and an entry may have no binding. building and depth change during const
// calls, which is why they are mutable.
struct Assets::Impl {
    std::map<std::string, Json, std::less<>> classes;
    std::map<std::string, std::string, std::less<>> sources;
    std::map<std::string, Binding, std::less<>> bindings;
    MissingHandler missing;
    DomainId missingDomain = 0;
    // Classes being built, so that a cycle the loader reported cannot recurse.
    mutable std::vector<std::string> building;
    // Levels of objects being built, inline children and class instances alike.
    mutable size_t depth = 0;

    // Copies the document's classes into the catalogue, replacing entries of the same name. The
    // names stored are appended to added, which the caller passes to check() afterwards; entries
    // are therefore kept even when the check finds problems in them.
    void merge(const Json& doc, const std::string& source, std::vector<std::string>& problems,
               std::vector<std::string>& added) {
        const std::string at = source.empty() ? "catalogue" : source;
        if (!doc.is_object() || !doc.contains("classes") || !doc["classes"].is_object()) {
            problems.push_back(at + ": no \"classes\" object");
            return;
        }
        for (const auto& [name, e] : doc["classes"].items()) {
            // Checking and building walk an entry recursively: a hostile depth stops here.
            if (jsonDepth(e) > kMaxJsonDepth) {
                problems.push_back(at + ": " + name + ": nested deeper than " +
                                   std::to_string(kMaxJsonDepth) + " levels");
                // Only this class is skipped; the others of the document are still loaded.
                continue;
            }
            classes[name] = e;
            sources[name] = at;
            added.push_back(name);
        }
    }

    // Checks the named classes only, but looks up what they refer to in the whole catalogue, so a
    // new document may use classes loaded earlier.
    std::vector<std::string> check(const std::vector<std::string>& names) const {
        std::vector<std::string> problems;
        std::vector<std::pair<std::string, std::string>> refs;
        Checker checker(problems, refs);
        for (const auto& name : names) {
            auto it = classes.find(name);
            if (it == classes.end()) continue;
            checker.entry(it->second, sources.at(name) + ": " + name, false, 1);
        }
        for (const auto& [where, cls] : refs)
            if (!classes.contains(cls)) problems.push_back(where + ": no class \"" + cls + "\"");
        cycles(names, problems);
        return problems;
    }

    // A depth-first walk over class references, kept on a list of its own rather
    // than the call stack: a chain of classes can be as long as the catalogue.
    void cycles(const std::vector<std::string>& names, std::vector<std::string>& problems) const {
        // Takes the place of a call frame: next is the position in refs at which the walk goes on
        // when it comes back to this class.
        struct Step {
            std::string name;
            std::vector<std::string> refs;
            size_t next = 0;
        };
        // A class not met yet reads as 0, which the map's operator[] supplies.
        std::map<std::string, int, std::less<>> state; // 1: on the path, 2: done
        std::vector<Step> path;
        auto enter = [&](const std::string& name) {
            state[name] = 1;
            Step step{name, {}, 0};
            if (auto it = classes.find(name); it != classes.end()) referencesOf(it->second, step.refs);
            path.push_back(std::move(step));
        };
        for (const auto& n : names) {
            if (state[n] != 0) continue;
            enter(n);
            while (!path.empty()) {
                Step& top = path.back();
                if (top.next == top.refs.size()) {
                    state[top.name] = 2;
                    path.pop_back();
                    continue;
                }
                // Copied, and top is not used after enter(): pushing onto path may move its steps
                // and leave references into it dangling.
                const std::string r = top.refs[top.next++];
                // Missing classes have no references to follow, and check() has already reported
                // those the checked entries name.
                if (!classes.contains(r)) continue;
                if (state[r] == 0) {
                    enter(r);
                    continue;
                }
                // A finished class met again is just shared by several users. Only one still on
                // the path closes a cycle.
                if (state[r] != 1) continue;
                std::string text = "cycle of classes: ";
                // The cycle begins where r stands on the path, not at the path's start: with A, B,
                // C on the path and C referring to B, the text is "B -> C -> B".
                auto from =
                    std::find_if(path.begin(), path.end(), [&](const Step& p) { return p.name == r; });
                for (auto p = from; p != path.end(); ++p)
                    text += p->name + " -> ";
                problems.push_back(text + r);
            }
        }
    }

    // Class entries are plain data and stay. A class whose binding goes is built from its kind
    // again.
    void dropDomain(DomainId id) {
        std::erase_if(bindings, [id](const auto& kv) { return kv.second.domain == id; });
        if (missing && missingDomain == id) missing = nullptr;
    }
};

Assets::Assets() : impl_(std::make_unique<Impl>()) {
    // Factories and handlers are a module's code: they go with its domain.
    addDomainDropper([this](DomainId id) { impl_->dropDomain(id); });
}

Assets& Assets::instance() {
    // Never destroyed: the domain dropper refers to it until the process ends.
    static Assets* a = new Assets;
    return *a;
}

// Loads the .json files below dir and returns the problems found, an empty list when there are
// none. File system errors are taken through error codes and turned into messages, and files found
// before such an error are still loaded.
std::vector<std::string> Assets::loadDirectory(const std::filesystem::path& dir) {
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return {dir.string() + ": no such directory"};
    std::vector<std::filesystem::path> files;
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file(ec) && it->path().extension() == ".json") files.push_back(it->path());
    // Directory iteration has no fixed order. Sorting makes the order of messages, and which of
    // two equal names is stored last, the same on each run.
    std::sort(files.begin(), files.end());
    std::vector<std::string> problems, added;
    std::map<std::string, std::string> firstSource;
    if (ec) problems.push_back(dir.string() + ": " + ec.message());
    for (const auto& f : files) {
        std::ifstream in(f, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const std::string source = std::filesystem::relative(f, dir, ec).string();
        Json doc = parseJson(text.str(), JsonComments::Allowed);
        if (!in || doc.is_discarded()) {
            problems.push_back(source + ": bad JSON");
            continue;
        }
        // Marks where this file's names begin in added, so that the loop below looks at those
        // alone.
        const size_t before = added.size();
        impl_->merge(doc, source, problems, added);
        // One folder is one catalogue: a class named twice would depend on file order.
        for (size_t i = before; i < added.size(); ++i)
            if (auto [it, fresh] = firstSource.emplace(added[i], source); !fresh)
                problems.push_back(source + ": " + added[i] + ": already defined in " + it->second);
    }
    // Runs after all files are merged, so a class may refer to one defined in a later file.
    auto more = impl_->check(added);
    problems.insert(problems.end(), more.begin(), more.end());
    return problems;
}

// Unlike loadDirectory(), a class that is already defined is replaced without a message.
std::vector<std::string> Assets::loadJson(const Json& doc, const std::string& source) {
    std::vector<std::string> problems, added;
    impl_->merge(doc, source, problems, added);
    auto more = impl_->check(added);
    problems.insert(problems.end(), more.begin(), more.end());
    return problems;
}

// Bindings and the missing handler stay. Pointers given out by entry() are invalid afterwards.
void Assets::clear() {
    impl_->classes.clear();
    impl_->sources.clear();
}

bool Assets::has(std::string_view className) const {
    return impl_->classes.find(className) != impl_->classes.end();
}

// Points into the catalogue rather than at a copy, so it lasts only as long as the class stays
// loaded. A symbol that is bound but has no entry gives null.
const Json* Assets::entry(std::string_view className) const {
    auto it = impl_->classes.find(className);
    return it == impl_->classes.end() ? nullptr : &it->second;
}

// Names come in the map's sorted order, and symbols that are only bound are not among them.
std::vector<std::string> Assets::classNames() const {
    std::vector<std::string> names;
    for (const auto& kv : impl_->classes)
        names.push_back(kv.first);
    return names;
}

namespace {

// Builds entries into objects; create and build share it.
class Builder {
  public:
    // depth is the counter in Impl, not one per builder: each class instance is filled by a new
    // Builder, and sharing the counter makes levels add up across nested classes.
    Builder(const Assets& assets, size_t& depth) : assets_(assets), depth_(depth) {}

    // Own settings first, then a clip's length and labels, then the children, so children join a
    // parent that is already set up.
    void fill(DisplayObject& obj, const Json& e) const {
        if (!e.is_object()) return;
        applyOwn(obj, e);
        if (auto* clip = dynamic_cast<MovieClip*>(&obj)) timeline(*clip, e);
        if (auto* box = dynamic_cast<DisplayObjectContainer*>(&obj)) children(*box, e);
    }

  private:
    static void timeline(MovieClip& clip, const Json& e) {
        // An array is left out here, since it is the clip's place on its parent's timeline and
        // says nothing about its own length.
        if (auto it = e.find("frames"); it != e.end() && it->is_number_integer() && whole(*it) >= 1)
            clip.setTotalFrames(whole(*it));
        if (auto it = e.find("labels"); it != e.end() && it->is_object())
            for (const auto& [label, frame] : it->items())
                if (frame.is_number_integer()) clip.addLabel(label, whole(frame));
        if (flag(e, "play", false)) clip.play();
    }

    void children(DisplayObjectContainer& parent, const Json& e) const {
        auto it = e.find("children");
        if (it == e.end() || !it->is_array()) return;
        auto* clip = dynamic_cast<MovieClip*>(&parent);
        for (const Json& c : *it) {
            auto child = make(c);
            // A child that cannot be built is left out, and its siblings are still added in list
            // order.
            if (!child) continue;
            auto range = rangeOf(c);
            // A usable range counts only under a movie clip, where the child is given its first
            // and last frame. Under other containers, or with a range such as [5, 2], it is added
            // as an ordinary child.
            if (clip && range && range->first >= 1 && range->first <= range->second)
                clip->addTimelineChild(child, range->first, range->second);
            else
                parent.addChild(child);
        }
    }

    DisplayObject::Ptr make(const Json& c) const {
        // No real clip nests this deep; a chain of classes that does is cut off here.
        if (!c.is_object() || depth_ >= kMaxJsonDepth) return nullptr;
        ++depth_;
        // Lowers the counter however make() is left, by an early return or by an exception from a
        // factory. A level left counted would shrink the depth available to later builds.
        struct Leave {
            size_t& depth;
            ~Leave() { --depth; }
        } leave{depth_};
        DisplayObject::Ptr obj;
        // A class instance is built in full by create() and then takes the child's own settings on
        // top: a class of width 100 used with width 50 ends up 50 wide. Its timeline and children
        // come from the class, not from this entry.
        if (c.contains("class")) {
            obj = c["class"].is_string() ? assets_.create(c["class"].get<std::string>()) : nullptr;
            if (obj) applyOwn(*obj, c);
        } else {
            obj = makeKind(kindOf(c));
            if (obj) fill(*obj, c);
        }
        if (!obj) return nullptr;
        obj->setName(str(c, "name"));
        // Position is set even when not given, as 0, so it overrides what the class's functions
        // chose. Alpha and visibility below are touched only when the entry names them.
        obj->moveTo(num(c, "x", 0), num(c, "y", 0));
        if (c.contains("alpha")) obj->setAlpha(num(c, "alpha", 1));
        if (c.contains("visible")) obj->setVisible(flag(c, "visible", true));
        return obj;
    }

    const Assets& assets_;
    size_t& depth_;
};

} // namespace

// Makes an instance in three steps: the object from the bound factory or else from the entry's
// kind, its content by build(), then the binding's afterBuild. A binding alone is enough, without
// an entry. Null means an unknown name, a cycle, or no object made.
DisplayObject::Ptr Assets::create(std::string_view className) const {
    const Json* e = entry(className);
    auto bound = impl_->bindings.find(className);
    const Binding* binding = bound == impl_->bindings.end() ? nullptr : &bound->second;
    if (!e && !binding) return nullptr;
    // building lists the classes whose content is being filled now. If a class contains itself,
    // the inner create() ends here and the outer object is built without that child.
    if (std::find(impl_->building.begin(), impl_->building.end(), className) != impl_->building.end())
        return nullptr; // a cycle: reported when loaded
    DisplayObject::Ptr obj;
    if (binding) {
        // What the factory starts or registers is then counted to the module that bound it,
        // whichever domain asked for the object.
        DomainScope scope(binding->domain);
        obj = binding->factory ? binding->factory() : nullptr;
    } else {
        obj = makeKind(kindOf(*e));
    }
    if (!obj) return nullptr;
    build(*obj, className);
    // Runs last so that the function finds the children and settings in place.
    if (binding && binding->afterBuild) {
        DomainScope scope(binding->domain);
        binding->afterBuild(*obj);
    }
    return obj;
}

// Fills an object that already exists. The class name is set even when the catalogue has no such
// entry.
void Assets::build(DisplayObject& obj, std::string_view className) const {
    obj.setClassName(std::string(className));
    const Json* e = entry(className);
    if (!e) return;
    // Must be on the list before fill(), because the children's create() calls look there for a
    // cycle, and must come off afterwards or the class could not be created again.
    impl_->building.emplace_back(className);
    Builder(*this, impl_->depth).fill(obj, *e);
    impl_->building.pop_back();
}

// Binding a symbol again replaces both functions and the domain. The domain is the caller's at
// this moment, so a module must bind from its own code domain for its drop to remove the binding.
void Assets::bind(std::string symbol, Factory factory, AfterBuild afterBuild) {
    impl_->bindings[std::move(symbol)] = {std::move(factory), std::move(afterBuild), currentDomain()};
}

bool Assets::isBound(std::string_view symbol) const {
    return impl_->bindings.find(symbol) != impl_->bindings.end();
}

// Entries and the missing handler stay; create() then gives objects of the entries' plain kinds.
void Assets::unbindAll() {
    impl_->bindings.clear();
}

void Assets::setMissingHandler(MissingHandler h) {
    impl_->missing = std::move(h);
    impl_->missingDomain = currentDomain();
}

void Assets::reportMissing(const std::string& where, const std::string& child) const {
    if (!impl_->missing) return defaultMissing(where, child);
    auto handler = impl_->missing; // may replace itself
    // The handler runs in the domain that installed it, not in that of the code reporting the
    // missing child.
    DomainScope scope(impl_->missingDomain);
    handler(where, child);
}

std::filesystem::path Assets::defaultDirectory() {
    // The environment variable wins over the built-in directory; an empty one counts as unset.
    // Whether the directory exists is left for loadDirectory() to find out.
    if (const char* env = std::getenv("ZANTOR_ASSETS"); env && *env) return env;
    return ZANTOR_ASSET_DIR;
}

} // namespace rt
