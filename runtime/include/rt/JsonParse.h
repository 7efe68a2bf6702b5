#pragma once
// Reading JSON that comes from outside (server replies, catalogue files). A document
// nested deeper than kMaxJsonDepth arrays and objects is refused like one that does
// not parse, so no later copy, comparison or walk of it can run out of stack.
#include <cstddef>
#include <string_view>

#include "rt/Value.h"

namespace rt {

constexpr size_t kMaxJsonDepth = 512;

enum class JsonComments { Refused, Allowed };

// The document, or a discarded value (is_discarded()) when the text does not parse
// or nests deeper than kMaxJsonDepth.
Json parseJson(std::string_view text, JsonComments comments = JsonComments::Refused);

// Levels of arrays and objects in a value: 1 0, [] 1, [{}] 2. Walks without recursion,
// so it can measure a value of any depth.
size_t jsonDepth(const Json& value);

} // namespace rt
