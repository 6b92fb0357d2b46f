#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace qe {

float CanvasScaler::ScaleFor(Vec2 screen) const {
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0)
    return 1.0f;
  float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  float lw = std::log2(screen.x / referenceResolution.x);
  float lh = std::log2(screen.y / referenceResolution.y);
  float scale = std::exp2(lw + (lh - lw) * m);
  // A smaller scale makes a larger canvas: shrink until the least room fits.
  if (minimumSize.x > 0) scale = std::min(scale, screen.x / minimumSize.x);
  if (minimumSize.y > 0) scale = std::min(scale, screen.y / minimumSize.y);
  return scale;
}

}  // namespace qe
