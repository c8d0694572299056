// soundgen: makes the game's sound effects, voices, music, font and licence file.
//   soundgen [--out DIR] [NAME...]   (names as in the asset list; none means all)
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/soundgen/SoundGen.h"

int main(int argc, char** argv) {
    std::string out = "assets";
    std::vector<std::string> names;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
            out = argv[++i];
        } else {
            names.emplace_back(argv[i]);
        }
    }
    if (names.empty()) {
        names = lark::sound::generatedNames();
    }
    int failures = 0;
    for (const std::string& name : names) {
        std::string error;
        if (!lark::sound::generate(out, name, error)) {
            std::fprintf(stderr, "soundgen: %s\n", error.c_str());
            ++failures;
        }
    }
    std::printf("soundgen: %zu of %zu files written to %s\n", names.size() - failures, names.size(),
                out.c_str());
    return failures == 0 ? 0 : 1;
}
