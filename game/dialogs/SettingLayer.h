#pragma once

/// The title screen's settings dialog: music and sound switched through the two volumes,
/// and the language stepped through TW, CN and EN.

#include <functional>

#include "engine/core/Scene.h"

namespace lark {
class Ref;
class Sprite;
}  // namespace lark

class SettingLayer : public lark::Layer {
  public:
    /// A built dialog (null when the layer cannot be initialised) that applies the stored
    /// switches to the volumes. `onLanguage` runs after each language step, to show the new
    /// language on the screen that owns the dialog; none: only the dialog follows it.
    static SettingLayer* CreateLayer(std::function<void()> onLanguage = {});
    void InitLayer();
    void setMyVisible();

    void menuOnBtnClose(lark::Ref* sender);
    void menuOnBtnMusic(lark::Ref* sender);
    void menuOnBtnBtnSound(lark::Ref* sender);
    void menuOnBtnLeftLanguage(lark::Ref* sender);
    void menuOnBtnRightLanguage(lark::Ref* sender);
    /// Shows the current language on the dialog and its owner, and stores it.
    void refreshLanguage();

    lark::Sprite* musicOffMark = nullptr;
    lark::Sprite* soundOffMark = nullptr;
    lark::Sprite* languageSprite = nullptr;

  private:
    std::function<void()> onLanguage_;
};
