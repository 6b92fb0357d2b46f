/*
 * Composes a grid of tile indices on the CPU into one RGBA picture per animation phase. LateUpdate
 * turns the engine's time into a phase with PhaseAt, asks Baked for that phase's picture and hands
 * it to the renderer with the object's transform. Baked calls Bake only for a slot of baked_ that
 * is still empty, so the pixel work is done once per phase. SetGrid and SetCell put empty slots
 * back, which is how a change reaches the screen. Until SetGrid has succeeded there are no columns
 * and nothing is drawn.
 */
#include "engine/render/Tilemap.h"

#include <cmath>
#include <cstring>
#include <numeric>
#include <stdexcept>

#include "engine/Engine.h"
#include "engine/render/SpriteSheet.h"

namespace qe {

void Tilemap::SetGrid(int columns, int rows, int tileSize, std::vector<Tile> tiles,
                      std::vector<int> cells) {
  if (columns <= 0 || rows <= 0 || tileSize <= 0)
    throw std::invalid_argument("a tilemap needs at least one column and row and a tile size");
  if (cells.size() != static_cast<size_t>(columns) * static_cast<size_t>(rows))
    throw std::invalid_argument("the cells do not fill " + std::to_string(columns) + " x " +
                                std::to_string(rows));
  // The whole grid repeats after the least common multiple of the frame counts: tiles of 2 and 3
  // frames give 6 phases, tiles of 3 and 8 give 24. The limit is tested after each tile, so the
  // running value stays small.
  int phases = 1;
  for (size_t i = 0; i < tiles.size(); ++i) {
    if (tiles[i].frames.empty())
      throw std::invalid_argument("tile " + std::to_string(i) + " has no sprite");
    for (const SpritePtr& s : tiles[i].frames)
      if (!s || !s->valid())
        throw std::invalid_argument("tile " + std::to_string(i) + " has an empty sprite");
    phases = std::lcm(phases, static_cast<int>(tiles[i].frames.size()));
    if (phases > kMaxPhases)
      throw std::invalid_argument("the tiles' animations repeat only every " +
                                  std::to_string(phases) + " frames (at most " +
                                  std::to_string(kMaxPhases) + ")");
  }
  for (int c : cells)
    if (c != kEmpty && (c < 0 || c >= static_cast<int>(tiles.size())))
      throw std::invalid_argument("cell names tile " + std::to_string(c) + " of " +
                                  std::to_string(tiles.size()));
  // Members change only once every check has passed, so a throw leaves the earlier grid and its
  // pictures in place.
  columns_ = columns;
  rows_ = rows;
  tileSize_ = tileSize;
  phases_ = phases;
  tiles_ = std::move(tiles);
  cells_ = std::move(cells);
  baked_.assign(static_cast<size_t>(phases_), nullptr);
}

void Tilemap::SetCell(int column, int row, int tile) {
  if (column < 0 || row < 0 || column >= columns_ || row >= rows_)
    throw std::out_of_range("no cell " + std::to_string(column) + ", " + std::to_string(row));
  if (tile != kEmpty && (tile < 0 || tile >= static_cast<int>(tiles_.size())))
    throw std::invalid_argument("no tile " + std::to_string(tile));
  cells_[static_cast<size_t>(row) * columns_ + column] = tile;
  // The cell appears in every phase, so all pictures are dropped, not just the one on screen.
  baked_.assign(static_cast<size_t>(phases_), nullptr);
}

int Tilemap::TileAt(int column, int row) const {
  if (column < 0 || row < 0 || column >= columns_ || row >= rows_) return kEmpty;
  return cells_[static_cast<size_t>(row) * columns_ + column];
}

Vec2 Tilemap::sizeInUnits() const {
  return {columns_ * tileSize_ / kPixelsPerUnit, rows_ * tileSize_ / kPixelsPerUnit};
}

bool Tilemap::CellAt(Vec2 world, int* column, int* row) const {
  Vec2 origin = transform().position().xy();
  float cell = tileSize_ / kPixelsPerUnit;
  // Floor, not a plain cast: -0.5 would truncate to column 0, while floor gives -1, which the
  // range test rejects.
  int c = static_cast<int>(std::floor((world.x - origin.x) / cell));
  int fromBottom = static_cast<int>(std::floor((world.y - origin.y) / cell));
  // World y grows upwards but rows count from the top: in a grid of 10 rows, 0 from the bottom is
  // row 9.
  int r = rows_ - 1 - fromBottom;
  if (c < 0 || c >= columns_ || r < 0 || r >= rows_) return false;
  if (column) *column = c;
  if (row) *row = r;
  return true;
}

int Tilemap::PhaseAt(double t) const {
  if (phases_ <= 1 || frameDuration <= 0 || t < 0) return 0;
  // With 0.25 seconds a frame and 4 phases, t = 1.6 is frame 6, so phase 2. The frame count is
  // held in 64 bits so that a long running time does not overflow it before the remainder is
  // taken.
  return static_cast<int>(static_cast<int64_t>(t / frameDuration) % phases_);
}

SpritePtr Tilemap::Baked(int phase) const {
  // Before SetGrid phases_ is already 1 while baked_ is empty, so the column test is what keeps
  // phase 0 from indexing an empty list.
  if (columns_ == 0 || phase < 0 || phase >= phases_) return nullptr;
  SpritePtr& slot = baked_[static_cast<size_t>(phase)];
  if (!slot) slot = Bake(phase);
  return slot;
}

SpritePtr Tilemap::Bake(int phase) const {
  const int w = columns_ * tileSize_, h = rows_ * tileSize_;
  std::vector<uint8_t> out(static_cast<size_t>(w) * h * 4, 0);
  for (int r = 0; r < rows_; ++r) {
    for (int c = 0; c < columns_; ++c) {
      int index = cells_[static_cast<size_t>(r) * columns_ + c];
      if (index == kEmpty) continue;
      const Tile& tile = tiles_[static_cast<size_t>(index)];
      // phases_ is a multiple of every tile's frame count, so each tile ends its own cycle exactly
      // when the grid's does. In a grid of 6 phases a 2-frame tile shows 0, 1, 0, 1, 0, 1.
      const Sprite& s = *tile.frames[static_cast<size_t>(phase) % tile.frames.size()];
      const SDL_Surface* src = s.texture->surface();
      if (!src) continue;
      // Lower-left of the sprite on lower-left of the cell; y grows downwards here.
      int x0 = c * tileSize_, y0 = (r + 1) * tileSize_ - s.rect.h;
      for (int y = 0; y < s.rect.h; ++y) {
        int ty = y0 + y;
        // A 24-pixel-high sprite on a 16-pixel cell in row 0 starts at y0 = -8, so its top 8 rows
        // are cut here.
        if (ty < 0 || ty >= h) continue;
        // Rows are stepped by the surface's pitch, which may be wider than its pixels. A pixel is
        // read as four bytes with alpha last.
        const uint8_t* row = static_cast<const uint8_t*>(src->pixels) +
                             static_cast<size_t>(s.rect.y + y) * src->pitch +
                             static_cast<size_t>(s.rect.x) * 4;
        for (int x = 0; x < s.rect.w; ++x) {
          int tx = x0 + x;
          if (tx < 0 || tx >= w) continue;
          const uint8_t* p = row + x * 4;
          uint8_t* d = &out[(static_cast<size_t>(ty) * w + tx) * 4];
          unsigned a = p[3];
          if (a == 255) {
            std::memcpy(d, p, 4);
          } else if (a > 0) {
            // Straight-alpha "over": the art is mostly opaque, with a few soft edges.
            unsigned da = d[3] * (255 - a) / 255, oa = a + da;
            // Half-covering art (a = 128) of value 200 over opaque 100: da = 127, oa = 255, and
            // the result is (200 * 128 + 100 * 127) / 255 = 150. oa cannot be zero, since a is
            // above zero in this branch.
            for (int k = 0; k < 3; ++k) d[k] = static_cast<uint8_t>((p[k] * a + d[k] * da) / oa);
            d[3] = static_cast<uint8_t>(oa);
          }
        }
      }
    }
  }
  SDL_Surface* surface = MakeRgbaSurface(w, h, out.data());
  if (!surface) throw std::runtime_error(std::string("tilemap picture: ") + SDL_GetError());
  auto sprite = std::make_shared<Sprite>();
  sprite->texture = std::make_shared<Texture>(surface, "tilemap");
  sprite->rect = {0, 0, w, h};
  sprite->pivot = {0, 0};
  sprite->name = "tilemap";
  return sprite;
}

void Tilemap::LateUpdate() {
  SpritePtr picture = Baked(PhaseAt(engine().time().time()));
  if (!picture) return;
  const Transform& t = transform();
  engine().renderer().DrawSprite(picture, t.position(), color, sortingLayer, sortingOrder,
                                 t.rotation(), t.lossyScale());
}

}  // namespace qe
