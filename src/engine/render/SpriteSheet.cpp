/*
 * Loads sprite sheets from three kinds of source: a JSON description of an image, a .pxl file of
 * frames, or a plain image taken as one sprite. LoadSpriteSheet chooses by extension, and each
 * route ends with one texture shared by the sheet's sprites. Frames from .pxl files are first
 * packed into a single surface by MakePixelSheet. Failures to read an image or build its surface
 * are thrown as AssetError.
 */
#include "engine/render/SpriteSheet.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <initializer_list>

#include "engine/core/JsonDocument.h"
#include "engine/render/ImageFile.h"

namespace qe {

namespace fs = std::filesystem;

namespace {

std::string Extension(const std::string& path) {
  std::string ext = fs::path(path).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext;
}

// Turns a pivot in pixels into a fraction of the sprite: 4 pixels of a width of 16 give 0.25. A
// side without length falls back to the middle.
Vec2 PivotFraction(Vec2 pixels, int w, int h) {
  return {w > 0 ? pixels.x / static_cast<float>(w) : 0.5f,
          h > 0 ? pixels.y / static_cast<float>(h) : 0.5f};
}

std::shared_ptr<Texture> LoadImage(const std::string& path) {
  std::error_code ec;
  // The error_code form reports a bad path as false, so the caller gets an AssetError naming the
  // file instead of a filesystem exception.
  if (!fs::is_regular_file(path, ec))
    throw AssetError(path + ": cannot read the file (missing or unreadable)");
  std::string error;
  SDL_Surface* s = LoadImageFile(path, &error);
  if (!s) throw AssetError(error);
  auto tex = std::make_shared<Texture>(s, path);
  // Texture has already taken over the surface and converted it; a failed conversion shows up only
  // as a null surface.
  if (!tex->surface()) throw AssetError(path + ": cannot convert the image to RGBA");
  return tex;
}

std::shared_ptr<SpriteSheet> LoadJsonSheet(const std::string& path) {
  JsonDocument doc = JsonDocument::Load(path);
  const Json& root = doc.root();
  doc.CheckKeys(root, {"image", "pivot", "sprites"});
  const Json& imageNode = doc.Require(root, "image");
  if (!imageNode.is_string()) doc.Fail(imageNode, "\"image\" must be a file name");
  // The image is looked up beside the JSON file, unless it is given as an absolute path, which
  // replaces the folder.
  std::string image = (fs::path(path).parent_path() / imageNode.get<std::string>()).string();
  std::optional<Vec2> defaultPivot;
  if (root.contains("pivot")) defaultPivot = doc.Vector2(root["pivot"]);

  std::shared_ptr<SpriteSheet> sheet;
  if (Extension(image) == ".pxl") {
    if (root.contains("sprites"))
      doc.Fail(root["sprites"],
               "the sprites of a .pxl image are its frames; leave out \"sprites\"");
    sheet = MakePixelSheet(LoadPixelArt(image), path);
    // A pivot in the JSON file overrides those of the frames. It is in pixels, so each frame gets
    // its own fraction, on a copy because the sheet's sprites are const.
    if (defaultPivot)
      for (auto& sp : sheet->sprites) {
        auto copy = std::make_shared<Sprite>(*sp);
        copy->pivot = PivotFraction(*defaultPivot, copy->rect.w, copy->rect.h);
        sp = copy;
      }
    return sheet;
  }

  sheet = std::make_shared<SpriteSheet>();
  sheet->path = path;
  try {
    sheet->texture = LoadImage(image);
  } catch (const AssetError& e) {
    // Reports the image error against the "image" entry of the JSON document.
    doc.Fail(imageNode, e.what());
  }
  const Json& list = doc.Require(root, "sprites");
  if (!list.is_array()) doc.Fail(list, "\"sprites\" must be a list");
  for (const Json& entry : list) {
    doc.CheckKeys(entry, {"name", "x", "y", "w", "h", "pivot"});
    auto sp = std::make_shared<Sprite>();
    sp->texture = sheet->texture;
    sp->name = doc.String(entry, "name", "");
    if (sp->name.empty() || sp->name.find('#') != std::string::npos)
      doc.Fail(entry, "a sprite needs a \"name\" without '#'");
    // The sprite joins the list only at the end of the loop, so this finds earlier entries and
    // never the sprite itself.
    if (sheet->Find(sp->name)) doc.Fail(entry, "sprite \"" + sp->name + "\" appears twice");
    for (const char* k : {"x", "y", "w", "h"}) doc.Require(entry, k);
    sp->rect = {doc.Int(entry, "x", 0), doc.Int(entry, "y", 0), doc.Int(entry, "w", 0),
                doc.Int(entry, "h", 0)};
    const SDL_Rect& r = sp->rect;
    int iw = sheet->texture->width(), ih = sheet->texture->height();
    if (r.w <= 0 || r.h <= 0) doc.Fail(entry, "sprite \"" + sp->name + "\" has no area");
    // Touching the edge is allowed: in an image 64 wide, x = 48 with w = 16 passes and w = 17
    // fails.
    if (r.x < 0 || r.y < 0 || r.x + r.w > iw || r.y + r.h > ih)
      doc.Fail(entry, "sprite \"" + sp->name + "\" reaches outside the " + std::to_string(iw) +
                          "x" + std::to_string(ih) + " image");
    // The sprite's own pivot wins, then the sheet's; with neither, the centre from Sprite's
    // defaults stays.
    if (entry.contains("pivot"))
      sp->pivot = PivotFraction(doc.Vector2(entry["pivot"]), r.w, r.h);
    else if (defaultPivot)
      sp->pivot = PivotFraction(*defaultPivot, r.w, r.h);
    sheet->sprites.push_back(std::move(sp));
  }
  return sheet;
}

}  // namespace

SpritePtr SpriteSheet::Find(std::string_view name) const {
  for (auto& s : sprites)
    if (s->name == name) return s;
  return nullptr;
}

// Expects rows packed without gaps, width * 4 bytes each. The caller owns the returned surface,
// which is null when SDL cannot create it.
SDL_Surface* MakeRgbaSurface(int width, int height, const uint8_t* rgba) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return nullptr;
  // Copied row by row because the surface's pitch may be larger than width * 4.
  for (int y = 0; y < height; ++y)
    std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch, rgba + y * width * 4,
                static_cast<size_t>(width) * 4);
  return s;
}

std::shared_ptr<SpriteSheet> MakePixelSheet(const PixelArt& art, const std::string& path) {
  // Shelf packing: frames left to right, a new shelf when the row would pass kMaxWidth.
  constexpr int kMaxWidth = 2048;
  struct Place {
    int x, y;
  };
  std::vector<Place> places;
  int x = 0, y = 0, shelf = 0, width = 0;
  for (const PixelFrame& f : art.frames) {
    // Frames 1500 and 600 wide would reach 2100, so the second starts a new shelf below the first.
    // The x > 0 test lets a frame wider than the limit have a shelf to itself, without leaving an
    // empty one before it.
    if (x > 0 && x + f.width > kMaxWidth) {
      y += shelf;
      x = shelf = 0;
    }
    places.push_back({x, y});
    x += f.width;
    width = std::max(width, x);
    shelf = std::max(shelf, f.height);
  }
  // The last shelf is still open when the loop ends, so its height is added here.
  int height = y + shelf;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s)
    throw AssetError(path + ": cannot make a " + std::to_string(width) + "x" +
                     std::to_string(height) + " texture: " + SDL_GetError());
  // Leaves the space beside and below shorter frames fully transparent.
  SDL_memset(s->pixels, 0, static_cast<size_t>(s->pitch) * height);
  for (size_t i = 0; i < art.frames.size(); ++i) {
    const PixelFrame& f = art.frames[i];
    for (int row = 0; row < f.height; ++row)
      std::memcpy(
          static_cast<uint8_t*>(s->pixels) + (places[i].y + row) * s->pitch + places[i].x * 4,
          f.rgba.data() + static_cast<size_t>(row) * f.width * 4, static_cast<size_t>(f.width) * 4);
  }
  auto sheet = std::make_shared<SpriteSheet>();
  sheet->path = path;
  sheet->texture = std::make_shared<Texture>(s, path);
  // Places were recorded in frame order, so the same index gives each sprite its rectangle in the
  // packed texture.
  for (size_t i = 0; i < art.frames.size(); ++i) {
    const PixelFrame& f = art.frames[i];
    auto sp = std::make_shared<Sprite>();
    sp->texture = sheet->texture;
    sp->name = f.name;
    sp->rect = {places[i].x, places[i].y, f.width, f.height};
    if (f.pivotPixels) sp->pivot = PivotFraction(*f.pivotPixels, f.width, f.height);
    sheet->sprites.push_back(std::move(sp));
  }
  return sheet;
}

std::shared_ptr<SpriteSheet> LoadSpriteSheet(const std::string& path) {
  std::string ext = Extension(path);
  if (ext == ".json") return LoadJsonSheet(path);
  if (ext == ".pxl") return MakePixelSheet(LoadPixelArt(path), path);
  // Any other extension goes to the image loader, and the whole picture becomes one sprite named
  // after the file without its extension.
  auto sheet = std::make_shared<SpriteSheet>();
  sheet->path = path;
  sheet->texture = LoadImage(path);
  auto sp = std::make_shared<Sprite>();
  sp->texture = sheet->texture;
  sp->name = fs::path(path).stem().string();
  sp->rect = {0, 0, sheet->texture->width(), sheet->texture->height()};
  sheet->sprites.push_back(std::move(sp));
  return sheet;
}

}  // namespace qe
