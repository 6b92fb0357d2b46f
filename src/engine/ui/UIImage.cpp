/*
 * Draws one interface picture through SDL. Draw takes the laid-out screen rectangle, lets a button
 * on the same object alter colour and sprite, and then follows the first path that applies: a
 * solid fill without a texture, whole-multiple scaling, a single stretched or aspect-fitted copy,
 * or nine slices. Rectangles are bottom-left based until they are turned into SDL's top-left
 * coordinates just before drawing.
 */
#include "engine/ui/UIImage.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UISystem.h"

namespace qe {

Color UIImage::DrawColor() const {
  Color c = color;
  if (auto* b = gameObject().GetComponent<UIButton>(); b && b->enabled()) {
    Color t = b->tint();
    // Channels multiply, so a white tint changes nothing and a half-transparent one halves the
    // image's own alpha.
    c = {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a};
  }
  return c;
}

SpritePtr UIImage::DrawSprite() const {
  if (auto* b = gameObject().GetComponent<UIButton>(); b && b->enabled())
    return b->SpriteFor(sprite);
  return sprite;
}

void UIImage::DrawMirrors(SDL_Renderer* r, SDL_Texture* tex, const SDL_Rect& src,
                          const SDL_Rect& d) {
  if (d.w <= 0 || d.h <= 0) return;
  SDL_Rect screen;
  SDL_RenderGetViewport(r, &screen);
  // One mirror on each side (and corner) covers a screen up to three times the picture.
  for (int j = -1; j <= 1; ++j)
    for (int i = -1; i <= 1; ++i) {
      if (i == 0 && j == 0) continue;
      // Mirrors abut the picture: with d.x = 100 and d.w = 600, the left one spans -500 to 100.
      // Flipping along each axis it is moved on makes the shared edge match.
      const SDL_Rect m{d.x + i * d.w, d.y + j * d.h, d.w, d.h};
      if (!SDL_HasIntersection(&m, &screen)) continue;
      const int flip = (i ? SDL_FLIP_HORIZONTAL : 0) | (j ? SDL_FLIP_VERTICAL : 0);
      SDL_RenderCopyEx(r, tex, &src, &m, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    }
}

void UIImage::Draw(SDL_Renderer* r, int screenHeight, float alpha) const {
  auto* rt = gameObject().GetComponent<RectTransform>();
  if (!rt) return;
  Rect rect = rt->ScreenRect();
  Color c = DrawColor();
  c.a *= alpha;
  // Also keeps zero sizes away from the aspect division below.
  if (c.a <= 0 || rect.w <= 0 || rect.h <= 0) return;
  SpritePtr sp = DrawSprite();
  SDL_Texture* tex = sp && sp->valid() ? sp->texture->ForRenderer(r) : nullptr;
  if (!tex) {
    SDL_Rect d = UISystem::ToSdlRect(rect, screenHeight);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r, c.R8(), c.G8(), c.B8(), c.A8());
    SDL_RenderFillRect(r, &d);
    return;
  }
  // The colour and alpha mods stay on the texture, which other images may share, so they are set
  // anew on each draw.
  SDL_SetTextureColorMod(tex, c.R8(), c.G8(), c.B8());
  SDL_SetTextureAlphaMod(tex, c.A8());
  const SDL_Rect& src = sp->rect;
  // A turned or mirrored element turns about its pivot; the plain copy stays the fast path.
  const float turn = rt->drawRotation();
  const int flip =
      (rt->flippedX() ? SDL_FLIP_HORIZONTAL : 0) | (rt->flippedY() ? SDL_FLIP_VERTICAL : 0);
  // Kept before preserveAspect shrinks rect, so the pivot is that of the layout rectangle and not
  // of the fitted picture.
  const Rect laid = rect;
  auto copy = [&](const SDL_Rect* from, const SDL_Rect* to) {
    if (turn == 0 && flip == 0) {
      SDL_RenderCopy(r, tex, from, to);
      return;
    }
    const float px = laid.x + laid.w * rt->pivot.x;
    const float py = static_cast<float>(screenHeight) - (laid.y + laid.h * rt->pivot.y);
    // SDL wants the centre relative to the destination's corner. Working it out per copy makes all
    // nine slices turn about one screen point: pivot at 160 and slice at 100 give 60. SDL's angles
    // run clockwise, hence -turn.
    SDL_Point centre{static_cast<int>(std::lround(px)) - to->x,
                     static_cast<int>(std::lround(py)) - to->y};
    SDL_RenderCopyEx(r, tex, from, to, -turn, &centre, static_cast<SDL_RendererFlip>(flip));
  };

  if (pixelPerfect && !border.any()) {
    // The largest whole factor that fits, allowing a few percent over: a picture on a screen a
    // shade smaller than its layout keeps its double size rather than dropping to half.
    constexpr float kSlack = 1.06f;
    // A 16 pixel sprite in a 31 pixel rect gives 31 * 1.06 / 16 = 2.05, so it draws at 32; in 30
    // pixels it gives 1.98 and draws at 16. The factor is at least 1, so a larger sprite overflows
    // its rect.
    int k =
        std::max(1, static_cast<int>(std::min(rect.w * kSlack / src.w, rect.h * kSlack / src.h)));
    float w = static_cast<float>(src.w * k), h = static_cast<float>(src.h * k);
    float x = std::floor(rect.x + (rect.w - w) / 2), y = std::floor(rect.y + (rect.h - h) / 2);
    SDL_Rect d{static_cast<int>(x), screenHeight - static_cast<int>(y) - static_cast<int>(h),
               static_cast<int>(w), static_cast<int>(h)};
    copy(&src, &d);
    return;
  }
  if (preserveAspect && !border.any()) {
    float aspect = static_cast<float>(src.w) / static_cast<float>(src.h);
    float w = rect.w, h = rect.h;
    // A 100x50 sprite in a 100x100 rect has aspect 2 against 1, so the width stays, h becomes 50
    // and y moves up by 25.
    if (w / h > aspect)
      w = h * aspect;
    else
      h = w / aspect;
    rect = {rect.x + (rect.w - w) / 2, rect.y + (rect.h - h) / 2, w, h};
  }
  SDL_Rect d = UISystem::ToSdlRect(rect, screenHeight);
  if (!border.any()) {
    copy(&src, &d);
    if (mirrorToScreenEdges) DrawMirrors(r, tex, src, d);
    return;
  }

  // Nine slices: corners keep their size (scaled with the canvas), edges stretch one way,
  // the middle both ways.
  const Vec2 scale = rt->drawScale();
  auto px = [&](int v, float k, int limit) {
    return std::clamp(static_cast<int>(std::lround(v * k)), 0, limit);
  };
  // The right and bottom borders get at most what the left and top leave, so the middle slice is
  // never negative.
  int sl = std::clamp(border.left, 0, src.w), sr = std::clamp(border.right, 0, src.w - sl);
  int st = std::clamp(border.top, 0, src.h), sb = std::clamp(border.bottom, 0, src.h - st);
  // The first side is capped at half the target: borders of 8 in a 10 pixel width become 5 and 5,
  // with no middle.
  int dl = px(sl, scale.x, d.w / 2), dr = px(sr, scale.x, d.w - dl);
  int dt = px(st, scale.y, d.h / 2), db = px(sb, scale.y, d.h - dt);
  // Neighbouring slices share these cut lines, so they meet without gaps. Rows run from the top,
  // in the texture as on the SDL screen.
  int sx[4] = {src.x, src.x + sl, src.x + src.w - sr, src.x + src.w};
  int sy[4] = {src.y, src.y + st, src.y + src.h - sb, src.y + src.h};
  int dx[4] = {d.x, d.x + dl, d.x + d.w - dr, d.x + d.w};
  int dy[4] = {d.y, d.y + dt, d.y + d.h - db, d.y + d.h};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      SDL_Rect s{sx[i], sy[j], sx[i + 1] - sx[i], sy[j + 1] - sy[j]};
      SDL_Rect t{dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]};
      if (s.w > 0 && s.h > 0 && t.w > 0 && t.h > 0) copy(&s, &t);
    }
}

}  // namespace qe
