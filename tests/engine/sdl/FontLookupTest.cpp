#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/backends/sdl/EmojiFont.h"
#include "engine/backends/sdl/FontLookup.h"
#include "engine/backends/sdl/SdlFonts.h"
#include "engine/backends/sdl/SystemFonts.h"
#include "engine/backends/sdl/Utf8.h"

namespace lark {
namespace {

constexpr const char* kLatinFace = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kCjkFace = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

struct FaceCase {
    const char* text;
    const char* file;  // the face on a machine set up by scripts/ensure-deps
};

// Latin, traditional and simplified Chinese, both together, and emoji beside each.
const FaceCase kFaceCases[] = {
    {"Stage 12", kLatinFace}, {"Ünïcødé à la carte", kLatinFace}, {"恭喜獲得945金幣", kCjkFace},
    {"简单", kCjkFace},       {"第3關 · 过关!", kCjkFace},        {"Coins 😀", kLatinFace},
    {"金幣 🎉", kCjkFace},
};

// Faces as a text's own thread finds them, straight through fontconfig.
std::vector<FontFace> facesFoundHere() {
    SdlFonts fonts;
    std::vector<FontFace> faces;
    for (const FaceCase& c : kFaceCases)
        faces.push_back(fonts.systemFaceFor(c.text));
    return faces;
}

TEST(FontLookup, AheadOnAWorkerFindsTheFacesFoundAtFirstNeed) {
    // The worker starts fontconfig; the faces found here come after it is done.
    SdlFonts fonts;
    fonts.lookUpWith(FontLookup::startAhead());
    std::vector<FontFace> ahead;
    for (const FaceCase& c : kFaceCases)
        ahead.push_back(fonts.systemFaceFor(c.text));
    const std::vector<FontFace> here = facesFoundHere();
    for (std::size_t i = 0; i < std::size(kFaceCases); ++i) {
        const FaceCase& c = kFaceCases[i];
        const FontFace& face = ahead[i];
        EXPECT_EQ(face, here[i]) << c.text << ": " << face.file << " against " << here[i].file;
        EXPECT_EQ(face.file, c.file) << c.text;
        EXPECT_EQ(face.index, 0) << c.text;
    }
}

TEST(FontLookup, AheadListsTheSameFontsAndEmojiFontAsALookupHere) {
    const std::shared_ptr<FontLookup> ahead = FontLookup::startAhead();
    const SystemFonts& found = ahead->systemFonts();
    const SystemFonts here;
    for (const FaceCase& c : kFaceCases) {
        const std::vector<char32_t> codePoints = decodeUtf8(c.text);
        EXPECT_EQ(found.faceFor(codePoints), here.faceFor(codePoints)) << c.text;
    }
    EXPECT_EQ(ahead->emojiFile(), EmojiFont::systemFile());
    EXPECT_FALSE(ahead->emojiFile().empty());
}

TEST(FontLookup, ALookupNeverAskedForEndsWithItsWorker) {
    // Dropped at once, after a while, and asked from several lookups side by side: each ends
    // when its worker is done, and none leaves a worker behind.
    for (int i = 0; i < 4; ++i) {
        std::vector<std::shared_ptr<FontLookup>> lookups;
        for (int j = 0; j <= i; ++j)
            lookups.push_back(FontLookup::startAhead());
        if (i % 2 == 1) {
            EXPECT_FALSE(lookups.back()->systemFonts().faceFor(decodeUtf8("简单")).file.empty());
        }
    }
}

TEST(FontLookup, ALookupAskedTwiceLooksUpOnce) {
    FontLookup here;
    const SystemFonts* first = &here.systemFonts();
    EXPECT_EQ(&here.systemFonts(), first);
    EXPECT_EQ(&here.emojiFile(), &here.emojiFile());
}

}  // namespace
}  // namespace lark
