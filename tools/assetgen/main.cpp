// assetgen: regenerates the game's pictures, sounds, music, voices and font.
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/assetgen/AssetGen.h"
#include "tools/assetgen/ContactSheet.h"
#include "tools/assetgen/PngWriter.h"

int main(int argc, char** argv) {
    std::string out = "assets";
    std::string sheets;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--out") == 0) {
            out = argv[i + 1];
        } else if (std::strcmp(argv[i], "--sheets") == 0) {
            sheets = argv[i + 1];
        }
    }
    if (!sheets.empty()) {
        lark::art::writeFile(sheets + "/contact-pieces.png", lark::art::encodePng(lark::art::piecesSheet()));
        lark::art::writeFile(sheets + "/contact-screens.png", lark::art::encodePng(lark::art::screensSheet()));
        lark::art::writeFile(sheets + "/contact-game.png", lark::art::encodePng(lark::art::gameMock()));
        return 0;
    }
    lark::art::GenReport report;
    lark::art::generatePictures(out, report);
    for (const auto& e : report.errors) {
        std::fprintf(stderr, "assetgen: %s\n", e.c_str());
    }
    std::printf("assetgen: %zu files written to %s\n", report.written.size(), out.c_str());
    return report.errors.empty() ? 0 : 1;
}
