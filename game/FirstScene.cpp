#include "game/FirstScene.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/services/Log.h"
#include "engine/ui/Label.h"

namespace {

/// Shown until the title screen exists.
class LaunchLayer : public lark::Layer {
  public:
    bool init() override {
        if (!Layer::init())
            return false;
        auto* title = lark::Label::createWithSystemFont("Larkspan Cube", "", 60);
        title->setPosition(360, 568);
        addChild(title);
        return true;
    }
};

}  // namespace

lark::Scene* createFirstScene(const std::vector<std::string>& arguments) {
    for (const auto& argument : arguments)
        lark::log("main", "unknown option " + argument);
    auto* scene = lark::Scene::create();
    scene->addChild(lark::createAutoreleased<LaunchLayer>());
    return scene;
}
