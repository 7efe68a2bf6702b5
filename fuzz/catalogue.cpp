// A catalogue file: loaded, checked, and every class it names built.
#include "FuzzInput.h"
#include "rt/Assets.h"
#include "rt/JsonParse.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& assets = rt::Assets::instance();
    static const bool quiet = [&] {
        // The static initialiser runs this on the first input only; later inputs in the same
        // process skip it.
        assets.setMissingHandler([](const std::string&, const std::string&) {});
        return true;
    }();
    (void)quiet;
    // The instance is shared by all inputs, so classes left by the previous one must go before
    // this one loads.
    assets.clear();
    const rt::Json doc = rt::parseJson(fuzz::text(data, size), rt::JsonComments::Allowed);
    if (doc.is_discarded()) return 0;
    (void)assets.loadJson(doc, "fuzz.json");
    for (const auto& name : assets.classNames())
        if (auto obj = assets.create(name)) (void)obj->getBounds(nullptr);
    return 0;
}
