/*
 * Lets the page ask the running game where something shows and what its scene tree holds. Each
 * question is an exported C function that the JavaScript object on Module wraps: a point comes
 * back through a two-float buffer on the wasm stack with a found flag, and the tree crosses as
 * JSON text left in the object's `handed` slot. exposeWebProbe must run first, since the scene
 * dump writes into the object it creates.
 */
#include "platform/web/WebProbe.h"

#include <emscripten.h>

#include <string>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/glue/SceneDump.h"
#include "engine/ui/MessageBox.h"

extern "C" EMSCRIPTEN_KEEPALIVE int larkspan_picture_centre(const char* image, float* at) {
    auto* director = lark::Director::getInstance();
    const auto centre = lark::findPictureCentre(director->getRunningScene(), image);
    if (!centre)
        return 0;
    at[0] = centre->x;
    at[1] = centre->y;
    return 1;
}

extern "C" EMSCRIPTEN_KEEPALIVE int larkspan_box_button_centre(float* at) {
    const lark::MessageBox* box = lark::messageBoxes().current();
    if (box == nullptr)
        return 0;
    const lark::Vec2 centre = box->getButtonCenter();
    at[0] = centre.x;
    at[1] = centre.y;
    return 1;
}

// clang-format off
EM_JS(void, larkspan_hand_dump, (const char* text), {
    Module['larkspanProbe'].handed = UTF8ToString(text);
});
// clang-format on

// Handed to the page as text while the string lives, so nothing crosses to be freed later.
extern "C" EMSCRIPTEN_KEEPALIVE void larkspan_scene_dump() {
    const std::string dump = lark::dumpSceneJson(lark::Director::getInstance()->getRunningScene(),
                                                 lark::messageBoxes().current());
    larkspan_hand_dump(dump.c_str());
}

// clang-format off
EM_JS(void, larkspan_probe_expose, (), {
    function centre(find) {
        var top = stackSave();
        // Room for two 4-byte floats. Restoring the stack frees it, and with it the string that
        // pictureCentre's finder allocates above it.
        var at = stackAlloc(8);
        var found = find(at);
        // A byte address shifted by 2 indexes the float heap: at 4096, x is element 1024 and y
        // 1025.
        var point = found ? {x: HEAPF32[at >> 2], y: HEAPF32[(at >> 2) + 1]} : null;
        stackRestore(top);
        return point;
    }
    Module['larkspanProbe'] = {
        pictureCentre: function(image) {
            return centre(function(at) {
                return _larkspan_picture_centre(allocateUTF8OnStack(String(image)), at);
            });
        },
        boxButtonCentre: function() { return centre(_larkspan_box_button_centre); },
        sceneDump: function() {
            _larkspan_scene_dump();
            // The native call has filled the slot by the time it returns, so the text can be taken
            // at once.
            var text = Module['larkspanProbe'].handed;
            Module['larkspanProbe'].handed = null;
            return JSON.parse(text);
        },
    };
});
// clang-format on

void exposeWebProbe() {
    larkspan_probe_expose();
}
