// Renders art for review.
//
//   contact-sheet [--assets DIR] OUT.png
//       every sprite of every .pxl file under the asset folder on one sheet, file by file,
//       at 2x on a checkerboard (so transparency shows), with a rule between files;
//       --only TEXT keeps the files whose path contains TEXT, --zoom N scales by N;
//   contact-sheet [--assets DIR] --map maps/falls_creek.json [--time SECONDS] [--outlines] OUT.png
//       one map drawn whole (640 x 480 art pixels at 2x), optionally with its colliders
//       outlined: water blue, land red, zones yellow.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/ComponentLoaders.h"
#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneLoader.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageFile.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteSheet.h"
#include "game/core/CoreComponents.h"
#include "game/fish/FishComponents.h"
#include "game/fishing/FishingComponents.h"
#include "game/presentation/PresentationComponents.h"
#include "game/world/WorldComponents.h"

namespace fs = std::filesystem;

namespace {

// MapPreview sizes its window by this, so a map comes out at 1280 x 960 pixels.
constexpr int kMapScale = 2;
// Set by main before any drawing. ContactSheet lays out with it and Blit draws with it, so the two
// must read the same value or sprites would overlap.
int kScale = 2;  // contact sheets: --zoom

int Usage() {
  std::fprintf(stderr,
               "usage: contact-sheet [--assets DIR] [--only TEXT] [--zoom N] OUT.png\n"
               "       contact-sheet [--assets DIR] --map FILE.json [--time S] [--outlines] "
               "OUT.png\n");
  // 2 marks a bad command line; a load, drawing or save that fails returns 1.
  return 2;
}

// Draws the sprite's rectangle of its sheet with the top left corner at (x0, y0), turning each
// source pixel into a kScale x kScale block. Both surfaces are read as four bytes a pixel with
// alpha in the fourth. The destination's alpha is left as it was, so the background must already
// be opaque.
void Blit(const qe::Sprite& s, SDL_Surface* dst, int x0, int y0) {
  const SDL_Surface* src = s.texture->surface();
  for (int y = 0; y < s.rect.h; ++y)
    for (int x = 0; x < s.rect.w; ++x) {
      const auto* p = static_cast<const uint8_t*>(src->pixels) +
                      static_cast<size_t>(s.rect.y + y) * src->pitch + (s.rect.x + x) * 4;
      if (p[3] == 0) continue;
      for (int dy = 0; dy < kScale; ++dy)
        for (int dx = 0; dx < kScale; ++dx) {
          int tx = x0 + x * kScale + dx, ty = y0 + y * kScale + dy;
          // A sprite wider than the sheet still gets placed, at the left margin; this cuts off
          // what runs past the edge.
          if (tx < 0 || ty < 0 || tx >= dst->w || ty >= dst->h) continue;
          auto* d =
              static_cast<uint8_t*>(dst->pixels) + static_cast<size_t>(ty) * dst->pitch + tx * 4;
          unsigned a = p[3];
          // Ordinary alpha blending: 200 at alpha 128 over a background of 216 gives (200 * 128 +
          // 216 * 127) / 255 = 207.
          for (int k = 0; k < 3; ++k)
            d[k] = static_cast<uint8_t>((p[k] * a + d[k] * (255 - a)) / 255);
        }
    }
}

// Works in two passes, because the surface's height is known only once every sprite has a place:
// the first loads the files and records positions, the second paints background, rules and
// sprites. An empty filter is found in every path, so it keeps all the files.
int ContactSheet(const std::string& assets, const std::string& only, const std::string& out) {
  std::vector<fs::path> files;
  for (auto& e : fs::recursive_directory_iterator(assets))
    if (e.is_regular_file() && e.path().extension() == ".pxl" &&
        e.path().string().find(only) != std::string::npos)
      files.push_back(e.path());
  // Directory iteration has no set order; sorting keeps the sheet's layout the same between runs.
  std::sort(files.begin(), files.end());
  struct Item {
    qe::SpritePtr sprite;
    int x, y;
  };
  // Keeps the sheets loaded until the drawing pass has read their pixels.
  std::vector<std::shared_ptr<qe::SpriteSheet>> sheets;
  std::vector<Item> items;
  std::vector<int> rules;
  const int width = 1600, pad = 6;
  int x = pad, y = pad, rowHeight = 0;
  for (const fs::path& f : files) {
    std::shared_ptr<qe::SpriteSheet> sheet;
    try {
      sheet = qe::LoadSpriteSheet(f.string());
    } catch (const std::exception& e) {
      std::fprintf(stderr, "contact-sheet: %s\n", e.what());
      return 1;
    }
    sheets.push_back(sheet);
    std::printf("%s: %zu sprites (from y %d)\n", fs::relative(f, assets).string().c_str(),
                sheet->sprites.size(), y);
    for (const qe::SpritePtr& s : sheet->sprites) {
      int w = s->rect.w * kScale, h = s->rect.h * kScale;
      // Wraps when the sprite and its right margin do not fit: one 64 wide fits at x 1530 (1530 +
      // 64 + 6 = 1600) but not at 1531.
      if (x + w + pad > width) {
        x = pad;
        y += rowHeight + pad;
        rowHeight = 0;
      }
      items.push_back({s, x, y});
      x += w + pad;
      rowHeight = std::max(rowHeight, h);
    }
    x = pad;
    // Leaves a double gap with the rule in its middle: a row at y 6 that is 40 high ends at 46,
    // the rule goes at 52 and the next file starts at 58.
    y += rowHeight + pad * 2;
    rules.push_back(y - pad);
    rowHeight = 0;
  }
  // RGBA32 fixes the byte order as red, green, blue, alpha on any machine, which the byte writes
  // here and in Blit rely on. With no files y is still the top margin, so a blank strip is saved.
  SDL_Surface* sheetSurface =
      SDL_CreateRGBSurfaceWithFormat(0, width, std::max(y, 1), 32, SDL_PIXELFORMAT_RGBA32);
  if (!sheetSurface) return 1;
  for (int py = 0; py < sheetSurface->h; ++py)
    for (int px = 0; px < width; ++px) {
      auto* d = static_cast<uint8_t*>(sheetSurface->pixels) + py * sheetSurface->pitch + px * 4;
      // Squares of 8 pixels whatever the zoom.
      uint8_t v = ((px / 8 + py / 8) % 2) ? 0xd8 : 0xc8;
      d[0] = d[1] = d[2] = v;
      d[3] = 255;
    }
  for (int r : rules)
    for (int px = 0; px < width; ++px) {
      auto* d = static_cast<uint8_t*>(sheetSurface->pixels) + r * sheetSurface->pitch + px * 4;
      d[0] = 0x2b, d[1] = 0x1d, d[2] = 0x2e;
    }
  for (const Item& it : items) Blit(*it.sprite, sheetSurface, it.x, it.y);
  std::string error;
  int rc = qe::SavePng(sheetSurface, out, &error) ? 0 : 1;
  if (rc) std::fprintf(stderr, "contact-sheet: %s\n", error.c_str());
  SDL_FreeSurface(sheetSurface);
  return rc;
}

// Adds a line object tracing g's collider, in world coordinates. If g has both kinds of collider,
// the box replaces the polygon.
void Outline(qe::Engine& engine, qe::GameObject& g) {
  qe::Color colour = g.layer() == 9    ? qe::Color{0.2f, 0.5f, 1, 1}
                     : g.layer() == 11 ? qe::Color{1, 0.2f, 0.2f, 1}
                                       : qe::Color{1, 0.9f, 0.1f, 1};
  std::vector<qe::Vec2> local;
  if (auto* p = g.GetComponent<qe::PolygonCollider2D>()) local = p->points();
  if (auto* b = g.GetComponent<qe::BoxCollider2D>()) {
    qe::Vec2 h = b->size() * 0.5f, o = b->offset();
    // The corners go round in order, so the line does not cross itself.
    local = {o + qe::Vec2{-h.x, -h.y}, o + qe::Vec2{h.x, -h.y}, o + h, o + qe::Vec2{-h.x, h.y}};
  }
  // Also guards pts.front() below, which needs at least one point.
  if (local.empty()) return;
  auto line = engine.scene().CreateObject("outline");
  auto& l = line->AddComponent<qe::LineRenderer>();
  std::vector<qe::Vec3> pts;
  qe::Vec2 at = g.transform().position().xy();
  for (qe::Vec2 p : local) pts.push_back({at + p, 0});
  // Repeats the first point to close the loop.
  pts.push_back(pts.front());
  l.SetPositions(pts);
  l.startColor = l.endColor = colour;
  l.sortingLayer = 100;
}

void OutlineAll(qe::Engine& engine, qe::GameObject& g) {
  Outline(engine, g);
  for (const qe::ObjectRef& c : g.children())
    if (qe::GameObject* child = c.get()) OutlineAll(engine, *child);
}

int MapPreview(const std::string& assets, const std::string& map, float seconds, bool outlines,
               const std::string& out) {
  qe::EngineConfig cfg;
  cfg.headless = true;
  cfg.width = 640 * kMapScale;
  cfg.height = 480 * kMapScale;
  cfg.seed = 1;
  cfg.assetRoot = assets;
  qe::Engine engine(cfg);
  std::string err;
  if (!engine.Open(&err)) {
    std::fprintf(stderr, "contact-sheet: %s\n", err.c_str());
    return 1;
  }
  qe::RegisterEngineComponentLoaders();
  game::RegisterCoreComponents();
  game::RegisterFishComponents();
  game::RegisterFishingComponents();
  game::RegisterWorldComponents();
  game::RegisterPresentationComponents();
  auto cam = engine.scene().CreateObject("Main Camera");
  // With orthographicSize as half the view's height, the view spans 0 to 4.8 upward and, at 4:3, 0
  // to 6.4 across: 100 art pixels to a unit.
  cam->transform().setPosition(qe::Vec3{3.2f, 2.4f, -10});
  cam->AddComponent<qe::Camera>().orthographicSize = 2.4f;
  std::vector<qe::ObjectRef> roots;
  try {
    roots = qe::SceneLoader::LoadFile(engine, engine.AssetPath(map));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "contact-sheet: %s\n", e.what());
    return 1;
  }
  for (auto& r : roots)
    if (qe::GameObject* g = r.get()) {
      // Roots are switched on before the frame is drawn, even those the map leaves inactive.
      g->SetActive(true);
      if (outlines) OutlineAll(engine, *g);
    }
  // The whole time passes in a single frame, so --time 2.5 is one step of 2.5 seconds. The
  // screenshot needs this frame drawn first.
  engine.Frame(seconds > 0 ? seconds : 0.0f);
  if (!engine.SaveScreenshot(out, &err)) {
    std::fprintf(stderr, "contact-sheet: %s\n", err.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string assets, map, out, only;
  float seconds = 0;
  bool outlines = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // A flag that needs a value but comes last fails its test and ends in Usage, as does a second
    // output name. A zoom below 1 becomes 1.
    if (a == "--assets" && i + 1 < argc)
      assets = argv[++i];
    else if (a == "--map" && i + 1 < argc)
      map = argv[++i];
    else if (a == "--time" && i + 1 < argc)
      seconds = std::stof(argv[++i]);
    else if (a == "--zoom" && i + 1 < argc)
      kScale = std::max(1, std::stoi(argv[++i]));
    else if (a == "--only" && i + 1 < argc)
      only = argv[++i];
    else if (a == "--outlines")
      outlines = true;
    else if (!a.empty() && a[0] != '-' && out.empty())
      out = a;
    else
      return Usage();
  }
  if (out.empty()) return Usage();
  if (assets.empty()) assets = QUILLMERE_ASSETS;
  // --map decides the mode; --only and --zoom have no effect on a map, nor --time and --outlines
  // on a sheet.
  if (!map.empty()) return MapPreview(assets, map, seconds, outlines, out);
  return ContactSheet(assets, only, out);
}
