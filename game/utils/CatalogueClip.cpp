/*
 * Looks at a name's catalogue entry before anything is created from it.
 */
#include "utils/CatalogueClip.h"

#include "rt/Assets.h"

std::shared_ptr<rt::MovieClip> catalogueClip(std::string_view className) {
    auto& assets = rt::Assets::instance();
    const rt::Json* entry = assets.entry(className);
    if (!entry || !entry->is_object()) return nullptr;
    const auto kind = entry->find("kind");
    // An entry without `kind` counts as a clip; a `kind` that is no string, or another string,
    // gives null.
    if (kind != entry->end() && !(kind->is_string() && kind->get<std::string>() == "clip")) return nullptr;
    return assets.createAs<rt::MovieClip>(className);
}
