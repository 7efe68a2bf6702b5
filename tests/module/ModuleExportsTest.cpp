// The game module shows the dynamic linker its one entry and nothing else: no
// weak or vague standard-library symbol that a later load could bind to an earlier
// one's copy.
#include <gtest/gtest.h>

#include <elf.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Exported {
    std::string name;
    unsigned type;
};

// Defined global, weak and unique symbols of an ELF64 file's dynamic symbol table.
std::vector<Exported> dynamicExports(const std::string& file) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    std::vector<char> bytes(static_cast<size_t>(std::max<std::streamoff>(0, in.tellg())));
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    std::vector<Exported> out;
    if (bytes.size() < sizeof(Elf64_Ehdr)) return out;
    auto at = [&](size_t offset) { return bytes.data() + offset; };
    Elf64_Ehdr header;
    std::memcpy(&header, at(0), sizeof header);
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64)
        return out;
    std::vector<Elf64_Shdr> sections(header.e_shnum);
    if (header.e_shoff + sections.size() * sizeof(Elf64_Shdr) > bytes.size()) return out;
    std::memcpy(sections.data(), at(header.e_shoff), sections.size() * sizeof(Elf64_Shdr));
    for (const auto& s : sections) {
        if (s.sh_type != SHT_DYNSYM || s.sh_link >= sections.size()) continue;
        const Elf64_Shdr& names = sections[s.sh_link];
        for (size_t i = 1; i < s.sh_size / sizeof(Elf64_Sym); ++i) {
            Elf64_Sym sym;
            std::memcpy(&sym, at(s.sh_offset + i * sizeof(Elf64_Sym)), sizeof sym);
            const unsigned bind = ELF64_ST_BIND(sym.st_info);
            const bool visible = bind == STB_GLOBAL || bind == STB_WEAK || bind == STB_GNU_UNIQUE;
            if (sym.st_shndx == SHN_UNDEF || !visible) continue;
            out.push_back({std::string(at(names.sh_offset + sym.st_name)),
                           static_cast<unsigned>(ELF64_ST_TYPE(sym.st_info))});
        }
    }
    return out;
}

} // namespace

TEST(ModuleExports, OnlyTheEntryIsExported) {
    const auto exports = dynamicExports(ZANTOR_GAME_MODULE);
    ASSERT_EQ(exports.size(), 1u) << "first extra: " << (exports.size() > 1 ? exports[1].name : "");
    EXPECT_EQ(exports[0].name, "zantor_module_create");
    EXPECT_EQ(exports[0].type, unsigned{STT_FUNC});
}

TEST(ModuleExports, ReaderSeesWhatALibraryExports) {
    // The runtime is a library for both programs: its whole interface shows.
    const auto exports = dynamicExports(ZANTOR_RUNTIME_LIBRARY);
    size_t functions = 0;
    for (const auto& e : exports)
        functions += e.type == STT_FUNC;
    EXPECT_GT(functions, 100u);
}
