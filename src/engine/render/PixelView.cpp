/*
 * Picks a whole-number zoom for a camera and an output size, then converts points between world
 * units, output pixels and target texels. Compute sets up the view and the conversions only read
 * it, so a view holds for the camera position and output size it was made from. An empty view
 * keeps scale at 1, so ScreenToWorld still divides by a nonzero number.
 */
#include "engine/render/PixelView.h"

#include <algorithm>

#include "engine/render/Sprite.h"

namespace qe {

PixelView PixelView::Compute(Vec2 cameraPosition, float orthographicSize, int outputWidth,
                             int outputHeight) {
  PixelView v;
  v.outputWidth = std::max(outputWidth, 0);
  v.outputHeight = std::max(outputHeight, 0);
  if (v.outputWidth == 0 || v.outputHeight == 0) return v;
  // At least one texel of view, so a zero or negative size cannot divide by zero.
  double viewTexels = std::max(2.0 * orthographicSize * kPixelsPerUnit, 1.0);
  // A size of 3.6 stored as a float gives slightly under 720 texels, so 1440 / viewTexels lands
  // just above 2. Taking off 1e-6 keeps the scale at 2 instead of jumping to 3.
  v.scale = std::max(1, static_cast<int>(std::ceil(v.outputHeight / viewTexels - 1e-6)));
  v.texelsWide = (v.outputWidth + v.scale - 1) / v.scale;
  v.texelsHigh = (v.outputHeight + v.scale - 1) / v.scale;
  v.left = static_cast<int>(std::lround(cameraPosition.x * kPixelsPerUnit)) - v.texelsWide / 2;
  v.bottom = static_cast<int>(std::lround(cameraPosition.y * kPixelsPerUnit)) - v.texelsHigh / 2;
  // Zero or negative, because the target was rounded up: 1000 pixels at scale 3 need 334 texels,
  // which cover 1002 pixels, so destX is -1.
  v.destX = (v.outputWidth - v.texelsWide * v.scale) / 2;
  v.destY = (v.outputHeight - v.texelsHigh * v.scale) / 2;
  return v;
}

Vec2 PixelView::WorldToScreen(Vec2 world) const {
  // The target's lower-left corner on the output, in y-up output pixels.
  double originY = outputHeight - (destY + static_cast<double>(texelsHigh) * scale);
  double x = destX + (world.x * static_cast<double>(kPixelsPerUnit) - left) * scale;
  double y = originY + (world.y * static_cast<double>(kPixelsPerUnit) - bottom) * scale;
  return {static_cast<float>(x), static_cast<float>(y)};
}

Vec2 PixelView::ScreenToWorld(Vec2 screen) const {
  double originY = outputHeight - (destY + static_cast<double>(texelsHigh) * scale);
  double x = ((screen.x - destX) / scale + left) / kPixelsPerUnit;
  double y = ((screen.y - originY) / scale + bottom) / kPixelsPerUnit;
  return {static_cast<float>(x), static_cast<float>(y)};
}

Vec2 PixelView::WorldToTexel(Vec2 world) const {
  double x = world.x * static_cast<double>(kPixelsPerUnit) - left;
  double y = texelsHigh - (world.y * static_cast<double>(kPixelsPerUnit) - bottom);
  return {static_cast<float>(x), static_cast<float>(y)};
}

Rect PixelView::visibleWorld() const {
  // Uses the corners of the output, not of the target, so the cropped edge pixels are left out.
  Vec2 lo = ScreenToWorld({0, 0});
  Vec2 hi = ScreenToWorld({static_cast<float>(outputWidth), static_cast<float>(outputHeight)});
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace qe
