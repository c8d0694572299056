// assetgen: draws every picture the game loads into an asset folder, and the review sheets.
//   assetgen [--out DIR] [--sheets DIR]
// With neither option it writes the pictures into ./assets.
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/assetgen/AssetGen.h"
#include "tools/assetgen/ContactSheet.h"
#include "tools/assetgen/PngWriter.h"
#include "tools/assetgen/TextRenderer.h"
#include "tools/common/FileIo.h"

namespace {

// Each && stops the chain at the first failed write, so the sheets after it are neither drawn nor
// written, while those before it stay on disk.
bool writeSheets(const std::string& dir) {
    using namespace lark::art;
    using lark::tools::writeFile;
    return writeFile(dir + "/contact-pieces.png", encodePng(piecesSheet())) &&
           writeFile(dir + "/contact-screens.png", encodePng(screensSheet())) &&
           writeFile(dir + "/contact-pictures.png", encodePng(picturesSheet())) &&
           writeFile(dir + "/contact-game.png", encodePng(gameMock())) &&
           writeFile(dir + "/contact-hints.png", encodePng(hintsSheet()));
}

}  // namespace

int main(int argc, char** argv) {
    std::string out;
    std::string sheets;
    for (int i = 1; i < argc; ++i) {
        // An option given last, with no value after it, falls through to the usage message and
        // exit code 2.
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--out") == 0 && hasValue) {
            // The extra ++i steps over the value so the loop doesn't read it as an option; a
            // repeated option replaces the earlier folder.
            out = argv[++i];
        } else if (std::strcmp(argv[i], "--sheets") == 0 && hasValue) {
            sheets = argv[++i];
        } else {
            std::fprintf(stderr, "usage: assetgen [--out DIR] [--sheets DIR]\n");
            return 2;
        }
    }
    // Without the fonts every label would silently come out blank.
    if (!lark::art::TextRenderer::getInstance().ready()) {
        std::fprintf(stderr,
                     "assetgen: cannot open DejaVu Sans Bold and WenQuanYi Micro Hei "
                     "(fonts-dejavu-core, fonts-wqy-microhei)\n");
        return 1;
    }
    // The default applies only when both are empty: with --sheets alone, out stays empty and no
    // pictures are written.
    if (out.empty() && sheets.empty()) {
        out = "assets";
    }
    int status = 0;
    if (!out.empty()) {
        lark::art::GenReport report;
        lark::art::generatePictures(out, report);
        for (const auto& e : report.errors) {
            std::fprintf(stderr, "assetgen: %s\n", e.c_str());
        }
        // Printed even when some pictures failed.
        std::printf("assetgen: %zu pictures written to %s\n", report.written.size(), out.c_str());
        status = report.errors.empty() ? 0 : 1;
    }
    // Runs even after picture errors, and a success here leaves their status of 1 in place.
    if (!sheets.empty() && !writeSheets(sheets)) {
        std::fprintf(stderr, "assetgen: cannot write the sheets to %s\n", sheets.c_str());
        status = 1;
    }
    return status;
}
