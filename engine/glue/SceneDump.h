#pragma once

/// The running scene's tree as one JSON object, as a player would see it.

#include <string>

namespace lark {

class Node;
class MessageBox;

/// Each node: class, tag, z, world position of its anchor, anchor, rotation, scale, opacity,
/// visibility, image, text and children in drawing order. A box on screen comes last.
std::string dumpSceneJson(const Node* scene, const MessageBox* box);

}  // namespace lark
