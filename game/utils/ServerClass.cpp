/*
 * Creates a clip for a name once isClip has accepted its catalogue entry, and gives null
 * otherwise.
 */
#include "utils/ServerClass.h"

#include "rt/Assets.h"

namespace serverclass {

bool isClip(std::string_view name) {
    if (name.empty()) return false;
    const rt::Json* entry = rt::Assets::instance().entry(name);
    if (!entry || !entry->is_object()) return false;
    auto kind = entry->find("kind");
    // The end() test comes first because that iterator must not be read; an entry without `kind`
    // is a clip.
    return kind == entry->end() || (kind->is_string() && kind->get<std::string>() == "clip");
}

std::shared_ptr<rt::MovieClip> create(std::string_view name) {
    if (!isClip(name)) return nullptr;
    return rt::Assets::instance().createAs<rt::MovieClip>(name);
}

} // namespace serverclass
