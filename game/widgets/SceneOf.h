#pragma once

/// Builds the scene a screen runs in: the scene with the screen's layer as its one child.

#include <utility>

#include "engine/core/Scene.h"

/// A scene holding a `Screen` made by `Screen::create(exits)`; left empty when the layer
/// cannot be built, so the director always has a scene to run.
template <class Screen, class Exits>
lark::Scene* sceneOf(Exits exits) {
    auto* scene = lark::Scene::create();
    if (Screen* layer = Screen::create(std::move(exits)))
        scene->addChild(layer);
    return scene;
}
