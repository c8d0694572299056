#include "platform/GameApplication.h"

#include <cstdlib>
#include <string_view>

#include "engine/core/Director.h"
#include "game/flow/Navigation.h"
#include "game/record/Language.h"
#include "game/record/StoreNotices.h"
#include "game/widgets/SoundSwitches.h"

namespace {

std::string_view environment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string_view() : std::string_view(value);
}

}  // namespace

void GameApplication::initGLContextAttrs() {
    lark::GLView::setGLContextAttrs({8, 8, 8, 8, 24, 8});
}

bool GameApplication::applicationDidFinishLaunching() {
    // A first run speaks the desktop's language; the store's notices below already do.
    storeFirstLanguage(
        languageForLocale(environment("LC_ALL"), environment("LC_MESSAGES"), environment("LANG")));
    // What the store found at start (a damaged file moved aside, a folder it cannot write)
    // is told on the first screen.
    tellThePlayerAboutTheStore();
    auto* director = lark::Director::getInstance();
    if (director->getOpenGLView() == nullptr) {
        director->setOpenGLView(lark::GLView::create("My Game"));
    }
    director->getOpenGLView()->setDesignResolutionSize(720, 1136, lark::ResolutionPolicy::ExactFit);
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60);
    // Before any screen plays a note, whichever screen comes first.
    applyStoredSoundSwitches();
    director->runWithScene(createFirstScene(getArguments()));
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    lark::Director::getInstance()->stopAnimation();
}

void GameApplication::applicationWillEnterForeground() {
    lark::Director::getInstance()->startAnimation();
}
