// One label set to a mebibyte of text on the headless SDL backend, drawn in a frame: what any
// text costs a label whatever path it came by. Run under /usr/bin/time -v
// (bench/label-memory.sh) for the peak memory and the time.
// Usage: larkspan_label_memory latin|cjk|emoji|mixed|none WRAP_WIDTH [FONT_SIZE]

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "engine/backends/sdl/SdlBackend.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/services/Clock.h"
#include "engine/ui/Label.h"

namespace {

const std::map<std::string, std::string> kUnits = {
    {"latin", "Stage cleared "},
    {"cjk", "恭喜獲得金幣"},
    {"emoji", "\U0001F389\U0001F381\U0001F44D\U0001F3FD\U0001F469\u200D\U0001F469\u200D\U0001F467"},
    {"mixed", "Well done \U0001F389 恭喜 \U0001F1F9\U0001F1FC "},
    {"none", ""},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || kUnits.count(argv[1]) == 0) {
        std::fprintf(stderr, "usage: %s latin|cjk|emoji|mixed|none WRAP_WIDTH [FONT_SIZE]\n",
                     argv[0]);
        return 2;
    }
    const std::string& unit = kUnits.at(argv[1]);
    std::string text;
    while (!unit.empty() && text.size() < (1u << 20))
        text += unit;
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    lark::SdlBackendOptions options;
    options.headless = true;
    std::string error;
    auto backend = lark::makeSdlBackend(options, &error);
    if (!backend) {
        std::fprintf(stderr, "no backend: %s\n", error.c_str());
        return 1;
    }
    lark::VirtualClock clock;
    lark::Director* director = lark::Director::getInstance();
    director->setRenderer(backend->renderer.get());
    director->setClock(&clock);
    lark::Scene* scene = lark::Scene::create();
    director->runWithScene(scene);
    const float size = argc > 3 ? std::strtof(argv[3], nullptr) : 34;
    auto* label = lark::Label::createWithSystemFont(text, "", size);
    label->setWrapWidth(std::strtof(argv[2], nullptr));
    label->setPosition(360, 568);
    scene->addChild(label);
    clock.advance(1.0 / 60);
    director->drawFrame();
    std::printf("%s: %zu bytes kept, %d lines, %.0f x %.0f\n", argv[1], label->getString().size(),
                label->getLineCount(), label->getContentSize().width,
                label->getContentSize().height);
    lark::Director::destroyInstance();
    return 0;
}
