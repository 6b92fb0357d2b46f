/*
 * Composes a frame in two stages: the world goes into an off-screen target with one texel per art
 * pixel, and that target is then copied, enlarged, to the output. DrawWorld merges the scene's
 * components and the queued overlays into one sorted list and hands each entry to the sprite, line
 * or rectangle drawing. The target and the textures' GPU copies belong to one SDL renderer,
 * remembered in targetOwner_, so a change of renderer is dealt with before anything is drawn.
 * Overlays carry the number of the frame they were queued in and show only in a DrawWorld of that
 * same frame.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"

namespace qe {

namespace {

SDL_Color ToSdl(Color c) {
  return {c.R8(), c.G8(), c.B8(), c.A8()};
}

Color Lerp(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

// One entry of the draw list: sprite, line or overlay (an index into overlays_) is set, and the
// others keep their defaults. The pointers are borrowed from live components, so the list must not
// outlive the DrawWorld call.
struct DrawItem {
  int layer, order;
  const SpriteRenderer* sprite = nullptr;
  const LineRenderer* line = nullptr;
  int overlay = -1;
};

}  // namespace

// The resolver keeps a reference to the engine and asks it at each lookup, so the engine must
// outlive the sprite library.
Renderer::Renderer(Engine& engine)
    : engine_(engine),
      sprites_([&engine](const std::string& relative) { return engine.AssetPath(relative); }) {}

Renderer::~Renderer() {
  // The GPU copies belong to the SDL renderer, which the backend destroys after us; free
  // them now so sprites that outlive the engine do not touch a renderer that is gone.
  if (targetOwner_) Texture::ReleaseCopiesFor(targetOwner_);
  // ReleaseCopiesFor reaches only Texture objects; the target is a bare SDL texture and needs its
  // own release.
  if (target_) SDL_DestroyTexture(target_);
}

// Searches again only when the scene's hierarchy version has moved on. Finding no camera is
// remembered too, as an empty Ref.
Camera* Renderer::mainCamera() const {
  const Scene& scene = engine_.scene();
  if (cameraVersion_ != scene.hierarchyVersion()) {
    Camera* cam = Camera::FindMain(scene);
    camera_ = cam ? MakeRef(*cam) : Ref<Camera>{};
    cameraVersion_ = scene.hierarchyVersion();
  }
  return camera_.get();
}

// Runs when overlays are queued as well as when they are drawn, so the list does not pile up while
// nothing is drawn. DrawWorld does not empty it, so a second draw in the same frame shows the same
// overlays.
void Renderer::DropStaleOverlays() {
  int64_t now = engine_.time().frameCount();
  std::erase_if(overlays_, [now](const Overlay& o) { return o.frame != now; });
}

void Renderer::DrawSprite(const SpritePtr& sprite, Vec3 position, Color tint, int sortingLayer,
                          int sortingOrder, float rotation, Vec2 scale) {
  if (!sprite || !sprite->valid()) return;
  DropStaleOverlays();
  // Filled by position, so the values must follow the field order of Overlay. The shared pointer
  // keeps the sprite alive until the overlay is dropped.
  overlays_.push_back({sprite,
                       position,
                       rotation,
                       scale,
                       {},
                       tint,
                       sortingLayer,
                       sortingOrder,
                       engine_.time().frameCount()});
}

// The null sprite is what tells DrawWorld to fill the rectangle instead of drawing an image.
void Renderer::FillRect(Rect world, Color color, int sortingLayer, int sortingOrder) {
  DropStaleOverlays();
  overlays_.push_back({nullptr,
                       {},
                       0,
                       {1, 1},
                       world,
                       color,
                       sortingLayer,
                       sortingOrder,
                       engine_.time().frameCount()});
}

// Reuses the target while renderer and size are unchanged. After a failed creation target_ is
// null, so the next call tries again even at the same size.
bool Renderer::EnsureTarget(SDL_Renderer* r, int w, int h) {
  if (target_ && targetOwner_ == r && targetW_ == w && targetH_ == h) return true;
  if (target_ && targetOwner_ == r) SDL_DestroyTexture(target_);
  target_ = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  targetOwner_ = r;
  targetW_ = w;
  targetH_ = h;
  if (!target_) return false;
  SDL_SetTextureScaleMode(target_, SDL_ScaleModeNearest);
  // The finished picture replaces the output's pixels, whatever alpha the drawing left in the
  // target.
  SDL_SetTextureBlendMode(target_, SDL_BLENDMODE_NONE);
  return true;
}

namespace {

// True for the root itself as well as for its descendants.
bool IsUnder(const GameObject& g, const ObjectRef& root) {
  for (const GameObject* p = &g; p; p = p->parent().get())
    if (p->ref() == root) return true;
  return false;
}

}  // namespace

void Renderer::DrawWorld(SDL_Renderer* r, int width, int height) {
  if (!r) return;
  if (targetOwner_ && targetOwner_ != r) {
    Texture::ReleaseCopiesFor(targetOwner_);
    target_ = nullptr;  // went with its renderer
  }
  targetOwner_ = r;

  Camera* camera = nullptr;
  std::vector<DrawItem> items;
  for (const Ref<Component>& ref : *engine_.scene().ActiveComponents()) {
    Component* c = ref.get();
    if (!c || !c->isActiveAndEnabled()) continue;
    // Tested before the camera branch, so a camera under the left-out object is passed over as
    // well.
    if (leftOut_ && IsUnder(c->gameObject(), leftOut_)) continue;
    if (auto* s = dynamic_cast<SpriteRenderer*>(c)) {
      if (s->sprite && s->sprite->valid()) items.push_back({s->sortingLayer, s->sortingOrder, s});
    } else if (auto* l = dynamic_cast<LineRenderer*>(c)) {
      if (l->positionCount() >= 2) items.push_back({l->sortingLayer, l->sortingOrder, nullptr, l});
    } else if (auto* cam = dynamic_cast<Camera*>(c); cam && !camera) {
      camera = cam;
    }
  }
  // Comes before the return below so that old overlays go even when there is no camera.
  DropStaleOverlays();
  if (!camera) return;
  PixelView v = camera->ViewFor(width, height);
  lastView_ = v;
  if (v.empty() || !EnsureTarget(r, v.texelsWide, v.texelsHigh)) return;

  for (size_t i = 0; i < overlays_.size(); ++i)
    items.push_back({overlays_[i].sortingLayer, overlays_[i].sortingOrder, nullptr, nullptr,
                     static_cast<int>(i)});
  // The sort must be stable: equal entries keep the order they were added in, which puts overlays
  // above components of the same layer and order. Layer outranks order, so layer 0, order 5 draws
  // before layer 1, order -3.
  std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
    return a.layer != b.layer ? a.layer < b.layer : a.order < b.order;
  });

  SDL_Texture* previous = SDL_GetRenderTarget(r);
  SDL_SetRenderTarget(r, target_);
  Color bg = camera->backgroundColor;
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r, bg.R8(), bg.G8(), bg.B8(), 255);
  SDL_RenderClear(r);
  // Translucent rectangles and lines need this mode; sprites blend by the mode set on their own
  // texture.
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);

  for (const DrawItem& item : items) {
    if (item.sprite) {
      const SpriteRenderer& s = *item.sprite;
      const Transform& t = s.transform();
      DrawSpriteAt(r, v, *s.sprite, t.position().xy(), t.rotation(), t.lossyScale(), s.color,
                   s.flipX, s.flipY);
    } else if (item.line) {
      DrawLine(r, v, *item.line);
    } else {
      const Overlay& o = overlays_[static_cast<size_t>(item.overlay)];
      if (o.sprite) {
        DrawSpriteAt(r, v, *o.sprite, o.position.xy(), o.rotation, o.scale, o.color, false, false);
      } else {
        // World y points up and texel y down, so the top-left corner is at y + h. A width of 0.16
        // units becomes 16 texels.
        Vec2 tl = v.WorldToTexel({o.rect.x, o.rect.y + o.rect.h});
        SDL_FRect d{std::round(tl.x), std::round(tl.y), std::round(o.rect.w * kPixelsPerUnit),
                    std::round(o.rect.h * kPixelsPerUnit)};
        SDL_SetRenderDrawColor(r, o.color.R8(), o.color.G8(), o.color.B8(), o.color.A8());
        SDL_RenderFillRectF(r, &d);
      }
    }
  }

  // The target must be unbound before it can serve as the source of the copy.
  SDL_SetRenderTarget(r, previous);
  SDL_Rect dest = v.destination();
  SDL_RenderCopy(r, target_, nullptr, &dest);
}

void Renderer::DrawSpriteAt(SDL_Renderer* r, const PixelView& v, const Sprite& sprite,
                            Vec2 position, float rotation, Vec2 scale, Color tint, bool flipX,
                            bool flipY) {
  if (tint.a <= 0 || scale.x == 0 || scale.y == 0) return;
  SDL_Texture* tex = sprite.texture->ForRenderer(r);
  if (!tex) return;
  const SDL_Rect& src = sprite.rect;
  // A negative scale mirrors too, so flipX together with a negative x scale cancels out.
  bool mirrorX = flipX != (scale.x < 0), mirrorY = flipY != (scale.y < 0);
  float sx = std::fabs(scale.x), sy = std::fabs(scale.y);
  float w = src.w * sx, h = src.h * sy;
  // The pivot, in target texels from the drawn rectangle's top-left, after mirroring.
  float px = sprite.pivot.x * src.w, py = sprite.pivot.y * src.h;
  // The pivot moves with the mirrored image: 4 pixels from the left of a 16-pixel sprite becomes
  // 12, which keeps it on the object's position.
  if (mirrorX) px = src.w - px;
  if (mirrorY) py = src.h - py;
  float cx = px * sx, cy = h - py * sy;
  // Objects sit on whole art pixels, so sprites stay on the texel grid.
  Vec2 at = v.WorldToTexel(position);
  float ax = std::round(at.x), ay = std::round(at.y);
  // With the pivot inside the sprite, no corner is farther from it than w + h at any rotation, so
  // this rejects only what is wholly off the target.
  float radius = w + h;
  if (ax + radius < 0 || ax - radius > v.texelsWide || ay + radius < 0 ||
      ay - radius > v.texelsHigh)
    return;
  // The corner is snapped to a whole texel: a 15-texel sprite with a centred pivot at 100 starts
  // at floor(92.5 + 0.5) = 93. The rotation centre is then taken from the snapped corner, here 7,
  // so the turn stays about the object's position.
  SDL_FRect dst{std::floor(ax - cx + 0.5f), std::floor(ay - cy + 0.5f), w, h};
  SDL_FPoint centre{ax - dst.x, ay - dst.y};
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeNearest);
  // Tint and alpha are state of the texture, which other sprites may share, so they are set for
  // each draw.
  SDL_SetTextureColorMod(tex, tint.R8(), tint.G8(), tint.B8());
  SDL_SetTextureAlphaMod(tex, tint.A8());
  int flip = (mirrorX ? SDL_FLIP_HORIZONTAL : 0) | (mirrorY ? SDL_FLIP_VERTICAL : 0);
  // SDL turns clockwise for positive degrees, hence the negated angle.
  if (rotation == 0 && flip == 0)
    SDL_RenderCopyF(r, tex, &src, &dst);
  else
    SDL_RenderCopyExF(r, tex, &src, &dst, -rotation, &centre, static_cast<SDL_RendererFlip>(flip));
}

void Renderer::DrawLine(SDL_Renderer* r, const PixelView& v, const LineRenderer& line) {
  // Points in texels, through the centres of the art pixels they lie in.
  std::vector<Vec2> pts;
  for (Vec2 w : line.WorldPoints()) {
    Vec2 t = v.WorldToTexel(w);
    // A point exactly on a pixel boundary belongs to the pixel on its right and, as y is flipped,
    // the one above: texel (7, 7) gives (7.5, 6.5).
    Vec2 p{std::floor(t.x) + 0.5f, std::ceil(t.y) - 0.5f};
    if (pts.empty() || (p - pts.back()).SqrLength() > 1e-6f) pts.push_back(p);
  }
  if (pts.empty()) return;
  // Distance travelled up to each point, so blending follows length, not point count: segments of
  // 30 and 10 texels put the middle point at t = 0.75.
  std::vector<float> along(pts.size(), 0.0f);
  for (size_t i = 1; i < pts.size(); ++i)
    along[i] = along[i - 1] + Vec2::Distance(pts[i], pts[i - 1]);
  float total = along.back();
  auto widthAt = [&](float t) {
    return (line.startWidth + (line.endWidth - line.startWidth) * t) * kPixelsPerUnit;
  };
  auto colourAt = [&](float t) { return ToSdl(Lerp(line.startColor, line.endColor, t)); };

  // Width changes linearly, so its maximum is at an end. One wide end is enough to make the whole
  // line a strip.
  if (std::max(widthAt(0), widthAt(1)) < 2.0f) {
    DrawPixelLine(r, pts, along, colourAt);
    return;
  }
  if (pts.size() < 2) return;
  std::vector<SDL_Vertex> verts;
  verts.reserve(pts.size() * 2);
  for (size_t i = 0; i < pts.size(); ++i) {
    Vec2 in = i > 0 ? (pts[i] - pts[i - 1]).Normalized() : Vec2{};
    Vec2 out = i + 1 < pts.size() ? (pts[i + 1] - pts[i]).Normalized() : Vec2{};
    Vec2 dir = (in + out).Normalized();
    if (dir.SqrLength() == 0) dir = out.SqrLength() > 0 ? out : in;  // a turn straight back
    Vec2 normal{-dir.y, dir.x};
    // Mitre joins keep the width across a bend, capped so sharp turns do not spike.
    Vec2 seg = out.SqrLength() > 0 ? out : in;
    // cosHalf is the cosine of half the turn: 1 on a straight run, about 0.71 at a right angle,
    // giving a mitre of 1.41. The floor of 0.5 limits it to 2, reached at a 120-degree turn.
    float cosHalf = std::fabs(Vec2::Dot(normal, Vec2{-seg.y, seg.x}));
    float mitre = 1.0f / std::max(cosHalf, 0.5f);
    float t = total > 0 ? along[i] / total : 0;
    float half = std::max(widthAt(t), 1.0f) * 0.5f * mitre;
    SDL_Color c = colourAt(t);
    Vec2 a = pts[i] + normal * half, b = pts[i] - normal * half;
    verts.push_back({{a.x, a.y}, c, {0, 0}});
    verts.push_back({{b.x, b.y}, c, {0, 0}});
  }
  std::vector<int> indices;
  indices.reserve((pts.size() - 1) * 6);
  for (int i = 0; i + 1 < static_cast<int>(pts.size()); ++i) {
    int a = 2 * i;
    // Point i owns vertices 2i and 2i + 1, so segment 1 becomes triangles 2, 3, 4 and 3, 5, 4.
    indices.insert(indices.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
  }
  SDL_RenderGeometry(r, nullptr, verts.data(), static_cast<int>(verts.size()), indices.data(),
                     static_cast<int>(indices.size()));
}

// Needs at least one point, with along the same length as pts. A single point plots one pixel.
void Renderer::DrawPixelLine(SDL_Renderer* r, const std::vector<Vec2>& pts,
                             const std::vector<float>& along,
                             const std::function<SDL_Color(float)>& colourAt) {
  // One art pixel wide: a stepped pixel line, each pixel drawn once (so translucent lines
  // do not darken at the joins), in runs of one colour.
  float total = along.back();
  std::vector<SDL_Point> run;
  SDL_Color runColour{0, 0, 0, 0};
  auto flush = [&] {
    if (run.empty()) return;
    SDL_SetRenderDrawColor(r, runColour.r, runColour.g, runColour.b, runColour.a);
    SDL_RenderDrawPoints(r, run.data(), static_cast<int>(run.size()));
    run.clear();
  };
  auto plot = [&](int x, int y, float t) {
    SDL_Color c = colourAt(t);
    // Pixels waiting in the run must be drawn in their own colour before runColour changes.
    if (!run.empty() &&
        (c.r != runColour.r || c.g != runColour.g || c.b != runColour.b || c.a != runColour.a))
      flush();
    runColour = c;
    run.push_back({x, y});
  };
  int x = static_cast<int>(std::floor(pts[0].x)), y = static_cast<int>(std::floor(pts[0].y));
  plot(x, y, 0);
  // Bresenham stepping from where the last segment ended; that pixel is already plotted, so each
  // segment starts with the step after it. From (0, 0) to (4, 2) it plots (1, 1), (2, 1), (3, 2),
  // (4, 2).
  for (size_t i = 1; i < pts.size(); ++i) {
    int x1 = static_cast<int>(std::floor(pts[i].x)), y1 = static_cast<int>(std::floor(pts[i].y));
    int dx = std::abs(x1 - x), dy = -std::abs(y1 - y);
    int stepX = x < x1 ? 1 : -1, stepY = y < y1 ? 1 : -1;
    int err = dx + dy, steps = std::max(dx, -dy), done = 0;
    while (x != x1 || y != y1) {
      int e2 = 2 * err;
      if (e2 >= dy) {
        err += dy;
        x += stepX;
      }
      if (e2 <= dx) {
        err += dx;
        y += stepY;
      }
      ++done;
      float seg = along[i] - along[i - 1];
      // Steps are spread evenly over the segment's length, so its last pixel lands on along[i].
      float t = total > 0 ? (along[i - 1] + seg * done / std::max(steps, 1)) / total : 0;
      plot(x, y, t);
    }
  }
  // The last run has no colour change after it to send it out.
  flush();
}

}  // namespace qe
