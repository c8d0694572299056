/*
 * Creates sprites for numbered pieces and reports how many cells a piece covers.
 */
#include "game/play/SpriteCube.h"

#include "engine/ui/MessageBox.h"
#include "game/rules/CubeShapes.h"

SpriteCube* SpriteCube::createSpriteCube(const std::string& path, int pieceNo) {
    auto* cube = new SpriteCube();
    if (!cube->initWithFile(path)) {
        // Not yet autoreleased, so the reference from new has to be given back here.
        cube->release();
        return nullptr;
    }
    cube->autorelease();
    cube->spriteCubeInit(pieceNo);
    return cube;
}

int SpriteCube::getCubeAmount() const {
    if (!cubeInTable(cubeNo))
        lark::showMessageBox("取得非正常方塊", "錯誤");
    return cubeCellCount(cubeNo);
}

void SpriteCube::onExit() {
    Sprite::onExit();
}
