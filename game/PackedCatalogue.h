#pragma once
// The asset catalogue packed into the module at build time.
#include <vector>

struct PackedCatalogueFile {
    const char* name;
    const char* text;
};

const std::vector<PackedCatalogueFile>& packedCatalogue();
