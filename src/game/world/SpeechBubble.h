#pragma once
// The angler's speech bubble ("Text Phrases"): a pixel-art bubble with the current remark,
// drawn over the world at the object's position (TextPhrasesOffset keeps that position next to
// the angler). The bubble is sized to its text and drawn at the world's pixel scale, so its
// outline matches the art; the Unifont text inside stays crisp at a whole multiple of 16.
// It also holds the phrase table the hub looks remarks up in.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "game/world/PhraseTable.h"

namespace game {

class SpeechBubble : public qe::ComponentOf<SpeechBubble> {
 public:
  QE_COMPONENT(SpeechBubble)

  std::string text;
  qe::Color color{1, 1, 0, 1};
  std::shared_ptr<const PhraseTable> phrases;
  qe::SpritePtr frameSprite;  // nine-slice, 4-pixel border
  qe::SpritePtr tailSprite;
  int fontSize = 5;        // in art pixels: about a third of a map pixel row per glyph
  float headroom = 0.24f;  // world units from the anchor to the bubble's lower edge
  int canvasOrder = -10;   // under the HUD and every panel

  // Reads the art and the phrase table the bubble needs; throws qe::AssetError naming the file.
  void LoadDefaults(qe::Engine& engine);

  void Awake() override;
  void LateUpdate() override;
  void OnDisable() override;
  void RemapReferences(const qe::CloneMap& map) override;

  // The number of characters of a UTF-8 text (what the on-map clamp measures).
  static int CharacterCount(const std::string& utf8);

  qe::ObjectRef frameObject() const { return frame_; }
  qe::ObjectRef textObject() const { return label_; }

 private:
  void Build();
  qe::ObjectRef canvas_, frame_, tail_, label_;
};

}  // namespace game
