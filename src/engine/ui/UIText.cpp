/*
 * Turns a string into a tinted texture copy placed inside a screen rectangle. Draw gathers the
 * component's fields into a Style and takes the rectangle from the RectTransform, then hands both
 * to the static DrawBlock, which needs no component. DrawBlock asks the Font for a laid-out run,
 * picks a scale that fits, aligns the result and blits it, effect copies first.
 */
#include "engine/ui/UIText.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace qe {

int UIText::PixelScale() const {
  auto* rt = gameObject().GetComponent<RectTransform>();
  // Text grows with its element's transform scale as a picture would.
  float px = fontSize * (rt ? rt->drawScale().y : 1.0f);
  // With fontSize 20 and a draw scale of 1.5, px is 30, and 30 / 16 = 1.875 rounds to 2.
  return std::max(1, static_cast<int>(std::lround(px / Font::kPixelSize)));
}

void UIText::Draw(SDL_Renderer* r, int screenHeight, Font& font, float alpha) const {
  auto* rt = gameObject().GetComponent<RectTransform>();
  if (!rt || text.empty() || color.a * alpha <= 0) return;
  Style s;
  s.color = color;
  s.color.a *= alpha;
  s.pixelScale = PixelScale();
  s.align = alignment;
  s.verticalAlign = verticalAlignment;
  s.wrap = wrap;
  s.effect = effect;
  s.effectColor = effectColor;
  // The effect takes the group fade but not the text colour's own alpha.
  s.effectColor.a *= alpha;
  // Rounding to whole font pixels can draw text larger than its size (on a small canvas scale
  // never below the font's own 16 pixels); such text shrinks rather than spill out of its rect.
  const float designPixels = fontSize * rt->drawScale().y;
  // In the case of 30 design pixels drawn at factor 2, 30 < 31.5 turns shrinking on; the half
  // pixel ignores tiny scale errors.
  s.shrinkToFit = shrinkToFit || designPixels < s.pixelScale * Font::kPixelSize - 0.5f;
  DrawBlock(r, screenHeight, font, rt->ScreenRect(), text, s);
}

void UIText::DrawBlock(SDL_Renderer* r, int screenHeight, Font& font, Rect rect,
                       const std::string& text, const Style& style) {
  const int whole = std::max(1, style.pixelScale);
  auto layout = [&](float scale) {
    // The wrap width is in font pixels: a 100-pixel rectangle wraps at 50 for scale 2. Zero means
    // no wrapping, so a very narrow rectangle is held at 1.
    int wrapWidth = style.wrap ? std::max(1, static_cast<int>(rect.w / scale)) : 0;
    return font.Get(r, text, wrapWidth, style.align);
  };
  float scale = static_cast<float>(whole);
  const Font::Run* run = layout(scale);
  if (!run || !run->texture) return;
  auto fits = [&](const Font::Run* f, float s) {
    return f->height * s <= rect.h + 0.5f && f->width * s <= rect.w + 0.5f;
  };
  if (style.shrinkToFit && !fits(run, scale)) {
    // Whole factors first, then eighths of the font's size down to a half.
    std::vector<float> tries;
    for (int k = whole - 1; k >= 1; --k) tries.push_back(static_cast<float>(k));
    for (int e = 7; e >= 4; --e) tries.push_back(e / 8.0f);
    // Each try lays the text out again, since a smaller scale leaves room for longer lines. From
    // factor 3 the order is 2, 1, 0.875, 0.75, 0.625, 0.5; if none fits, the last is kept and may
    // overhang.
    for (float s : tries) {
      const Font::Run* smaller = layout(s);
      if (!smaller || !smaller->texture) return;
      run = smaller;
      scale = s;
      if (fits(run, s)) break;
    }
  }
  const int w = static_cast<int>(std::lround(run->width * scale));
  const int h = static_cast<int>(std::lround(run->height * scale));
  const int step = std::max(1, static_cast<int>(std::lround(scale)));  // shadow offset
  SDL_SetTextureScaleMode(run->texture, scale < 1 ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  // Whole-pixel placement keeps every glyph pixel the same size.
  int left = static_cast<int>(std::lround(rect.x));
  int right = static_cast<int>(std::lround(rect.x + rect.w));
  // SDL's y runs down, so the rectangle's upper edge, y + h, becomes the smaller value.
  int top = screenHeight - static_cast<int>(std::lround(rect.y + rect.h));
  int bottom = screenHeight - static_cast<int>(std::lround(rect.y));
  int x = style.align == TextAlign::Left     ? left
          : style.align == TextAlign::Center ? left + (right - left - w) / 2
                                             : right - w;
  int y = style.verticalAlign == VerticalAlign::Top      ? top
          : style.verticalAlign == VerticalAlign::Middle ? top + (bottom - top - h) / 2
                                                         : bottom - h;
  auto blit = [&](int dx, int dy, Color c) {
    // Colour and alpha mods stay on the texture, so every copy sets its own.
    SDL_SetTextureColorMod(run->texture, c.R8(), c.G8(), c.B8());
    SDL_SetTextureAlphaMod(run->texture, c.A8());
    SDL_Rect d{x + dx * step, y + dy * step, w, h};
    SDL_RenderCopy(r, run->texture, nullptr, &d);
  };
  if (style.effect == TextEffect::Shadow) {
    blit(1, 1, style.effectColor);
  } else if (style.effect == TextEffect::Outline) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (dx || dy) blit(dx, dy, style.effectColor);
  }
  // Drawn last so the text covers the effect copies.
  blit(0, 0, style.color);
}

}  // namespace qe
