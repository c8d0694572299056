/*
 * Walks a scene's node tree depth first for two read-only questions: what the whole tree looks
 * like as JSON, and where a named picture shows. The dump carries the accumulated parent transform
 * down the recursion, so it reports world positions. The picture search instead asks the matching
 * node to convert its own centre.
 */
#include "engine/glue/SceneDump.h"

#include <charconv>

#include "engine/core/Node.h"
#include "engine/services/EventLog.h"
#include "engine/services/FloatText.h"
#include "engine/ui/MessageBox.h"

namespace lark {

namespace {

void appendNumber(std::string& out, float value) {
    char buf[32];
    const auto [end, ec] = floatToChars(buf, buf + sizeof buf, value);
    out.append(buf, ec == std::errc() ? end : buf);
}

void appendNode(std::string& out, const Node& node, const AffineTransform& parentToWorld,
                const Node* extraLastChild) {
    // A position is in the parent's space, so the node's own transform must stay out of it. With a
    // parent transform that only shifts by (100, 50), position (10, 5) is written as (110, 55).
    const Vec2 world = parentToWorld.apply(node.getPosition());
    out += "{\"class\":";
    appendJsonString(out, node.getClassName());
    out += ",\"tag\":" + std::to_string(node.getTag());
    out += ",\"z\":" + std::to_string(node.getLocalZOrder());
    out += ",\"x\":";
    appendNumber(out, world.x);
    out += ",\"y\":";
    appendNumber(out, world.y);
    out += ",\"anchor\":[";
    appendNumber(out, node.getAnchorPoint().x);
    out += ',';
    appendNumber(out, node.getAnchorPoint().y);
    out += "],\"rotation\":";
    appendNumber(out, node.getRotation());
    out += ",\"scale\":[";
    appendNumber(out, node.getScaleX());
    out += ',';
    appendNumber(out, node.getScaleY());
    out += "],\"opacity\":" + std::to_string(node.getOpacity());
    out += ",\"visible\":";
    out += node.isVisible() ? "true" : "false";
    out += ",\"image\":";
    const std::string image = node.getImageName();
    if (image.empty()) {
        out += "null";
    } else {
        appendJsonString(out, image);
    }
    out += ",\"text\":";
    if (node.hasText()) {
        appendJsonString(out, node.getText());
    } else {
        out += "null";
    }
    out += ",\"children\":[";
    // The node's own transform applies first, then its ancestors'.
    const AffineTransform nodeToWorld = parentToWorld.after(node.getNodeToParentTransform());
    bool first = true;
    for (const Node* child : node.getChildren()) {
        if (!first)
            out += ',';
        first = false;
        appendNode(out, *child, nodeToWorld, nullptr);
    }
    if (extraLastChild != nullptr) {
        if (!first)
            out += ',';
        // The box gets the identity transform, not `nodeToWorld`: its position is taken as world
        // coordinates already, whatever the scene's own offset or scale.
        appendNode(out, *extraLastChild, {}, nullptr);
    }
    out += "]}";
}

// A hidden node ends the search of its whole subtree. Each later match overwrites `found`, so the
// last one visited wins.
void findPicture(const Node& node, const std::string& image, std::optional<Vec2>& found) {
    if (!node.isVisible())
        return;
    const Size size = node.getContentSize();
    if (node.getImageName() == image)
        found = node.convertToWorldSpace({size.width / 2, size.height / 2});
    for (const Node* child : node.getChildren())
        findPicture(*child, image, found);
}

}  // namespace

std::optional<Vec2> findPictureCentre(const Node* scene, const std::string& image) {
    std::optional<Vec2> found;
    if (scene != nullptr)
        findPicture(*scene, image, found);
    return found;
}

std::string dumpSceneJson(const Node* scene, const MessageBox* box) {
    std::string out;
    // A null scene gives the JSON value null even when a box is passed.
    if (scene == nullptr)
        return "null";
    appendNode(out, *scene, {}, box);
    return out;
}

}  // namespace lark
