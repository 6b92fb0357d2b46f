/*
 * Darkens the view with flat rectangles laid around the light sprite, because a single sheet over
 * everything would cover the pool too. LateUpdate centres the pool on the hub's position, then
 * fills what remains above, below and to both sides.
 */
#include "game/world/FlashlightOverlay.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "game/world/WeatherDrawing.h"
#include "game/world/WorldHub.h"

namespace game {

void FlashlightOverlay::LoadArt(qe::Engine& engine) {
  pool = engine.renderer().sprites().Get("art/weather/flashlight.pxl#pool");
}

void FlashlightOverlay::LateUpdate() {
  qe::Engine& e = engine();
  qe::Renderer& r = e.renderer();
  qe::Rect view = weather::ViewRect(e, 0.02f);
  PlayerController* p = HubOf(*this, hub);
  if (!p || !pool) {
    r.FillRect(view, darkness, weather::kFlashlightSortingLayer, 0);
    return;
  }
  // Everything in whole art pixels, so the pool and the dark around it meet without a seam.
  qe::Vec2 c = weather::Snap(p->transform().position().xy() + qe::Vec2{0, lift});
  // An odd size leaves its extra pixel on the far side: a width of 65 gives 32 to the left and 33
  // to the right.
  int half = pool->rect.w / 2, halfH = pool->rect.h / 2;
  float x0 = c.x - half / 100.0f, x1 = c.x + (pool->rect.w - half) / 100.0f;
  float y0 = c.y - halfH / 100.0f, y1 = c.y + (pool->rect.h - halfH) / 100.0f;
  float vx0 = std::floor(view.x * 100) / 100, vy0 = std::floor(view.y * 100) / 100;
  float vx1 = std::ceil((view.x + view.w) * 100) / 100;
  float vy1 = std::ceil((view.y + view.h) * 100) / 100;
  const int L = weather::kFlashlightSortingLayer;
  if (y1 < vy1) r.FillRect({vx0, y1, vx1 - vx0, vy1 - y1}, darkness, L, 0);
  if (y0 > vy0) r.FillRect({vx0, vy0, vx1 - vx0, y0 - vy0}, darkness, L, 0);
  // The side strips span just the pool's visible height. Overlapping the full-width strips would
  // blend the translucent colour twice in the corners.
  float by0 = std::max(y0, vy0), by1 = std::min(y1, vy1);
  if (by1 > by0) {
    if (x0 > vx0) r.FillRect({vx0, by0, x0 - vx0, by1 - by0}, darkness, L, 0);
    if (x1 < vx1) r.FillRect({x1, by0, vx1 - x1, by1 - by0}, darkness, L, 0);
  }
  r.DrawSprite(pool, qe::Vec3{c, 0}, qe::Color::White(), L, 0);
}

}  // namespace game
