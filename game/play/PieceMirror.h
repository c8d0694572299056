#pragma once

/// Mirrors a play's pieces into the scene's sprites by piece id: where each is drawn, its
/// turn, its opacity while held and the stacking, with the drop preview and focus outlines.

#include <map>
#include <vector>

#include "game/rules/Play.h"

class CellOutline;
class SpriteCube;

class PieceMirror {
  public:
    /// The outlines the mirror keeps above the pieces (children of the scene, not owned).
    void setOutlines(CellOutline* preview, CellOutline* focus);
    /// A piece's sprite, owned by the scene, in making order; forgotten with clear().
    void add(int id, SpriteCube* sprite);
    void clear();
    SpriteCube* sprite(int id) const;
    /// Makes the sprites and outlines show the play as it is now.
    void sync(const board::Play& play, int focusedPiece);

  private:
    void restack(const std::vector<int>& order);
    void raiseOutlines();

    std::map<int, SpriteCube*> sprites_;
    std::vector<int> stacked_;
    CellOutline* preview_ = nullptr;
    CellOutline* focus_ = nullptr;
};
