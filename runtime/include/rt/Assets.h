#pragma once
// The asset library: a catalogue of clip classes (JSON files under assets/) with
// their size, frames, labels and children. Screens create clips by class name and
// find children by instance name. Classes that carry code are bound to symbols:
// creating a bound symbol gives that C++ class, built from its catalogue entry.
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

    // Loads every *.json catalogue file of a directory (later files add classes
    // and replace same-named ones). Returns the problems found (empty: all good).
    std::vector<std::string> loadDirectory(const std::filesystem::path& dir);
    // Loads one catalogue document ({"classes": {...}}).
    std::vector<std::string> loadJson(const Json& doc, const std::string& source = "");
    void clear();

    bool has(std::string_view className) const;
    // The catalogue entry of a class, or null.
    const Json* entry(std::string_view className) const;
    std::vector<std::string> classNames() const;

    // A new object of the class (the bound C++ class if one is bound), or null when
    // the class is unknown.
    DisplayObject::Ptr create(std::string_view className) const;
    template <class T> std::shared_ptr<T> createAs(std::string_view className) const {
        return std::dynamic_pointer_cast<T>(create(className));
    }
    // Fills obj (already constructed) from the class's entry: box, frames, labels,
    // children. Used by bound classes and by create.
    void build(DisplayObject& obj, std::string_view className) const;

    using Factory = std::function<DisplayObject::Ptr()>;
    void bind(std::string symbol, Factory factory);
    template <class T> void bind(std::string symbol) {
        bind(std::move(symbol), [] { return std::static_pointer_cast<DisplayObject>(std::make_shared<T>()); });
    }
    bool isBound(std::string_view symbol) const;
    void unbindAll();

    // Called when code asks for a child that is not there (tests make it fail loudly).
    using MissingHandler = std::function<void(const std::string& where, const std::string& child)>;
    void setMissingHandler(MissingHandler h);
    void reportMissing(const std::string& where, const std::string& child) const;

    // The directory the catalogue is read from by default.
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
    if (!c) Assets::instance().reportMissing(parent.className().empty() ? parent.name() : parent.className(),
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
