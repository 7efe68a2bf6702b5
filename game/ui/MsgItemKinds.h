#pragma once
// What a letter of each kind shows: its message (plain or markup) and the buttons
// its row offers, worked out from the letter record alone.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "rt/Value.h"

class MsgItemKinds {
  public:
    MsgItemKinds() = delete;

    // The colours of names and numbers in a markup message (0xRRGGBB).
    static constexpr uint32_t PLAYER = 362234;
    static constexpr uint32_t GENERAL = 12656397;
    static constexpr uint32_t VALUE = 39270;

    // The fields the visit buttons read: the city button opens the city of `id`
    // named `name`; with `general` set there is a general button for that field.
    struct Visit {
        Visit() : Visit(nullptr, nullptr) {}
        Visit(const char* id, const char* name, const char* general = nullptr)
            : id(id), name(name), general(general) {}
        const char* id;
        const char* name;
        const char* general;
        bool any() const { return id != nullptr; }
    };

    struct Letter {
        explicit Letter(std::string message, bool plain = true, std::vector<std::string> actions = {},
                        Visit visit = {})
            : message(std::move(message)), plain(plain), actions(std::move(actions)), visit(visit) {}
        std::string message;
        bool plain;
        std::vector<std::string> actions; // button names, top first
        Visit visit;
    };

    static Letter of(const rt::Json& record);

    // The colour of a field's value in a markup message of the kind; none: the
    // value goes in without colour.
    static std::optional<uint32_t> colourOf(int32_t kind, const std::string& field);

  private:
    struct Row;
    static const Row* rowOf(int32_t kind);
    static Letter fromRow(const Row& row, int32_t kind, const rt::Json& record);
    static Letter special(int32_t kind, const rt::Json& record);
    static std::string fill(int32_t kind, const std::string& key, const std::vector<std::string>& fields,
                            const rt::Json& record, bool plain);
    static Letter unknown(int32_t kind);
};
