#pragma once
// UTF-8 text in a user-interface rectangle, in GNU Unifont. The font is a 16-pixel bitmap
// font, so text is drawn at 16 pixels and scaled by a whole factor: the font size times the
// canvas scale, rounded to the nearest multiple of 16 (at least 16). Lines wrap inside the
// rectangle: at spaces for spaced scripts, between any two characters for Chinese.
#include <SDL.h>

#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Font.h"

namespace qe {

enum class TextEffect { None, Shadow, Outline };

class UIText : public ComponentOf<UIText> {
 public:
  QE_COMPONENT(UIText)

  std::string text;
  Color color = Color::White();
  int fontSize = Font::kPixelSize;  // pixels in canvas units
  TextAlign alignment = TextAlign::Left;
  VerticalAlign verticalAlignment = VerticalAlign::Top;
  bool wrap = true;
  // A one-font-pixel shadow (down and right) or outline keeps text readable over the world.
  TextEffect effect = TextEffect::None;
  Color effectColor = Color::Black();
  // Off by default, so a label on a button does not take the button's clicks.
  bool raycastTarget = false;
  // Text that does not fit its rectangle at the whole factor is drawn smaller, down to half the
  // font's own size, so a long caption stays inside its plate on a small screen. Below the
  // font's own size it is smoothed rather than dropping glyph rows. Text the rounding drew
  // larger than its font size always does this.
  bool shrinkToFit = false;

  // Screen pixels per font pixel.
  int PixelScale() const;
  // `alpha` is the fade of the groups above it (CanvasGroup).
  void Draw(SDL_Renderer* target, int screenHeight, Font& font, float alpha = 1) const;

  struct Style {
    Color color = Color::White();
    int pixelScale = 1;
    TextAlign align = TextAlign::Left;
    VerticalAlign verticalAlign = VerticalAlign::Top;
    bool wrap = true;
    TextEffect effect = TextEffect::None;
    Color effectColor = Color::Black();
    bool shrinkToFit = false;
  };
  // Draws text into a screen rectangle (origin bottom-left); shared with immediate labels.
  static void DrawBlock(SDL_Renderer* target, int screenHeight, Font& font, Rect screenRect,
                        const std::string& text, const Style& style);
};

}  // namespace qe
