#pragma once
// A picture in a user-interface rectangle: a sprite tinted by a colour, or, with no
// sprite, a solid rectangle of that colour. A border (in sprite pixels) draws the sprite as
// nine slices, so panels stretch without smearing their frames. A button on the same
// object tints the image (or swaps its sprite) as it is hovered and pressed.
#include <SDL.h>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

namespace qe {

class UIImage : public ComponentOf<UIImage> {
 public:
  QE_COMPONENT(UIImage)

  struct Border {
    int left = 0, bottom = 0, right = 0, top = 0;
    bool any() const { return left > 0 || bottom > 0 || right > 0 || top > 0; }
  };

  SpritePtr sprite;
  Color color = Color::White();
  bool preserveAspect = false;
  // Drawn at the largest whole multiple of the sprite's own pixels that fits the rect, centred,
  // so small pixel-art icons stay crisp at any canvas scale (no 9-slice border).
  bool pixelPerfect = false;
  // A full-screen picture on a screen of another shape: where the screen reaches past its
  // rect, mirror images of it continue it to the edges, so the picture covers any shape while
  // what is placed on it keeps its place. Only the rect itself takes clicks.
  bool mirrorToScreenEdges = false;
  bool raycastTarget = true;
  Border border;

  // The colour and sprite as drawn this frame, after any button state.
  Color DrawColor() const;
  SpritePtr DrawSprite() const;
  // `alpha` is the fade of the groups above it (CanvasGroup).
  void Draw(SDL_Renderer* target, int screenHeight, float alpha = 1) const;

 private:
  static void DrawMirrors(SDL_Renderer* target, SDL_Texture* tex, const SDL_Rect& src,
                          const SDL_Rect& drawn);
};

}  // namespace qe
