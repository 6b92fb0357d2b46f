#pragma once
// A grid of tiles drawn as one picture. Each cell holds a tile (or nothing); a tile is one
// sprite, or several that cycle every frameDuration seconds (water, say). The grid's
// lower-left corner sits at the object's position; cells are tileSize art pixels square and
// row 0 is the top row, as the rows of a map file are written.
//
// The grid is baked into one texture per animation phase the first time that phase is
// drawn, so a full screen of tiles costs one sprite draw per frame. A tile's sprite is laid
// with its lower-left corner on its cell's lower-left corner; larger sprites spill up and
// right into the neighbouring cells (clipped at the grid's edge), and later cells draw over
// earlier ones.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace qe {

class Tilemap : public ComponentOf<Tilemap> {
 public:
  QE_COMPONENT(Tilemap)

  struct Tile {
    std::vector<SpritePtr> frames;  // one: a still tile
  };
  static constexpr int kEmpty = -1;
  // The longest animation cycle the baker accepts (the least common multiple of the
  // tiles' frame counts).
  static constexpr int kMaxPhases = 24;

  int sortingLayer = 0;
  int sortingOrder = 0;
  Color color = Color::White();
  float frameDuration = 0.25f;  // seconds per animation frame

  // cells: columns * rows tile indices, top row first; kEmpty leaves a cell clear. Throws
  // std::invalid_argument for a bad size, a tile index out of range, a tile without frames
  // or an animation cycle longer than kMaxPhases.
  void SetGrid(int columns, int rows, int tileSize, std::vector<Tile> tiles,
               std::vector<int> cells);
  // Changes one cell (row 0 at the top); the baked pictures are made again when next drawn.
  void SetCell(int column, int row, int tile);

  int columns() const { return columns_; }
  int rows() const { return rows_; }
  int tileSize() const { return tileSize_; }
  int TileAt(int column, int row) const;  // kEmpty outside the grid
  const std::vector<Tile>& tiles() const { return tiles_; }
  // The world size of the grid and the cell under a world point (false outside).
  Vec2 sizeInUnits() const;
  bool CellAt(Vec2 world, int* column, int* row) const;

  int phaseCount() const { return phases_; }
  // The phase shown at t seconds, and its baked picture (pivot at the lower-left corner).
  int PhaseAt(double t) const;
  SpritePtr Baked(int phase) const;

  void LateUpdate() override;

 private:
  SpritePtr Bake(int phase) const;

  int columns_ = 0, rows_ = 0, tileSize_ = 16, phases_ = 1;
  std::vector<Tile> tiles_;
  std::vector<int> cells_;
  // Made on demand; copies share them, which is safe because a change replaces the list.
  mutable std::vector<SpritePtr> baked_;
};

}  // namespace qe
