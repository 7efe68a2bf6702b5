#include "rt/JsonParse.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace rt {
namespace {

using Members = Json::object_t::Container;

// An object's members as the list they are kept in (the object's own look-ups
// search it member by member).
Members& membersOf(Json& object) {
    return static_cast<Members&>(object.get_ref<Json::object_t&>());
}

// Builds the document from the parser's events, as the library's own builder
// does, with two differences: a level too deep stops the parse at once (rather
// than reading the rest of a hostile document), and a large object finds its keys
// through a hash index instead of searching its members for each new key, so a
// reply of many thousand members costs in proportion to its size.
class Builder {
  public:
    explicit Builder(Json& root) : root_(root) {}

    bool null() { return place(Json(nullptr)) != nullptr; }
    bool boolean(bool value) { return place(Json(value)) != nullptr; }
    bool number_integer(Json::number_integer_t value) { return place(Json(value)) != nullptr; }
    bool number_unsigned(Json::number_unsigned_t value) { return place(Json(value)) != nullptr; }
    bool number_float(Json::number_float_t value, const Json::string_t&) {
        return place(Json(value)) != nullptr;
    }
    bool string(Json::string_t& value) { return place(Json(std::move(value))) != nullptr; }
    bool binary(Json::binary_t& value) { return place(Json::binary(std::move(value))) != nullptr; }

    bool start_object(std::size_t) { return open(Json::object()); }
    bool end_object() { return close(); }
    bool start_array(std::size_t) { return open(Json::array()); }
    bool end_array() { return close(); }

    // A key seen before in the same object takes the value in its first place, as
    // with the library's builder.
    bool key(Json::string_t& name) {
        Open& top = open_.back();
        Members& members = membersOf(*top.value);
        if (Json* known = find(top, members, name)) {
            target_ = known;
            return true;
        }
        members.emplace_back(std::move(name), nullptr);
        if (top.index) top.index->emplace(members.back().first, members.size() - 1);
        target_ = &members.back().second;
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

  private:
    // Objects up to this many members are searched; larger ones are indexed.
    static constexpr size_t kSearched = 64;

    struct Open {
        Json* value;
        std::unique_ptr<std::unordered_map<std::string, size_t>> index;
    };

    Json* find(Open& top, Members& members, const std::string& name) {
        if (top.index) {
            auto it = top.index->find(name);
            return it == top.index->end() ? nullptr : &members[it->second].second;
        }
        for (auto& [key, value] : members)
            if (key == name) return &value;
        if (members.size() >= kSearched) {
            top.index = std::make_unique<std::unordered_map<std::string, size_t>>();
            for (size_t i = 0; i < members.size(); ++i)
                top.index->emplace(members[i].first, i);
        }
        return nullptr;
    }

    // Puts a value where the document stands: the root, the end of the open list,
    // or the member whose key came last. The open containers stay in place: their
    // parents grow only once they are closed.
    Json* place(Json value) {
        if (open_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        Json& top = *open_.back().value;
        if (top.is_array()) {
            auto& list = top.get_ref<Json::array_t&>();
            list.push_back(std::move(value));
            return &list.back();
        }
        *target_ = std::move(value);
        return target_;
    }

    bool open(Json value) {
        if (open_.size() >= kMaxJsonDepth) return false;
        open_.push_back({place(std::move(value)), nullptr});
        return true;
    }

    bool close() {
        open_.pop_back();
        return true;
    }

    Json& root_;
    std::vector<Open> open_;
    Json* target_ = nullptr;
};

} // namespace

Json parseJson(std::string_view text, JsonComments comments) {
    Json root;
    Builder builder(root);
    const bool parsed =
        Json::sax_parse(text, &builder, Json::input_format_t::json, true, comments == JsonComments::Allowed);
    if (!parsed) return Json(Json::value_t::discarded);
    return root;
}

size_t jsonDepth(const Json& value) {
    size_t deepest = 0;
    std::vector<std::pair<const Json*, size_t>> open{{&value, 0}};
    while (!open.empty()) {
        auto [v, above] = open.back();
        open.pop_back();
        if (!v->is_structured()) continue;
        const size_t level = above + 1;
        deepest = std::max(deepest, level);
        for (const auto& child : *v)
            open.emplace_back(&child, level);
    }
    return deepest;
}

} // namespace rt
