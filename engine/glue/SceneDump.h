#pragma once

/// The running scene's tree as one JSON object, as a player would see it.

#include <optional>
#include <string>

#include "engine/math/Geometry.h"

namespace lark {

class Node;
class MessageBox;

/// Each node: class, tag, z, world position of its anchor, anchor, rotation, scale, opacity,
/// visibility, image, text and children in drawing order. A box on screen comes last.
std::string dumpSceneJson(const Node* scene, const MessageBox* box);

/// The world centre of the picture drawn last (on top) under this name among the visible
/// nodes of the tree, or nothing when none shows it.
std::optional<Vec2> findPictureCentre(const Node* scene, const std::string& image);

}  // namespace lark
