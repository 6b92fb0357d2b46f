/*
 * Turns names such as file#sprite into shared sprites, loading a sheet on its first request and
 * keeping it in a map by resolved path. Get splits the name and asks Sheet for the file; TryGet
 * wraps Get for callers that prefer a message to an exception.
 */
#include "engine/render/SpriteLibrary.h"

#include <filesystem>

#include "engine/core/JsonDocument.h"

namespace qe {

namespace fs = std::filesystem;

SpriteLibrary::SpriteLibrary(std::function<std::string(const std::string&)> resolve)
    : resolve_(std::move(resolve)) {}

std::string SpriteLibrary::ResolvePath(std::string_view path) const {
  fs::path p{std::string(path)};
  if (p.is_relative() && resolve_) p = resolve_(std::string(path));
  // Normalizing makes spellings such as art/../art/duck.pxl share one cache entry.
  return p.lexically_normal().string();
}

std::shared_ptr<const SpriteSheet> SpriteLibrary::Sheet(std::string_view path) {
  std::string file = ResolvePath(path);
  if (auto it = sheets_.find(file); it != sheets_.end()) return it->second;
  std::shared_ptr<SpriteSheet> sheet = LoadSpriteSheet(file);
  // Name each sprite the way content files do, so what is on screen can be told by name
  // whichever path (relative, or absolute from a controller file) first loaded the sheet.
  std::string shown = file;
  if (resolve_) {
    fs::path rel = fs::path(file).lexically_relative(fs::path(resolve_(".")).lexically_normal());
    // A file outside the asset root has a relative path starting with "..", and keeps its full
    // path as its name.
    if (!rel.empty() && *rel.begin() != "..") shown = rel.generic_string();
  }
  for (SpritePtr& sp : sheet->sprites) {
    // Sheets hold their sprites as const, so each is copied to receive its ref; the copy shares
    // the same texture.
    auto named = std::make_shared<Sprite>(*sp);
    named->ref = shown + "#" + named->name;
    sp = std::move(named);
  }
  sheets_.emplace(file, sheet);
  return sheet;
}

SpritePtr SpriteLibrary::Get(std::string_view ref) {
  // Splits at the last '#', so the file's own path may contain one.
  size_t hash = ref.rfind('#');
  std::string_view file = hash == std::string_view::npos ? ref : ref.substr(0, hash);
  if (file.empty()) throw AssetError("\"" + std::string(ref) + "\": no file named");
  auto sheet = Sheet(file);
  if (hash == std::string_view::npos) {
    if (sheet->sprites.size() != 1)
      throw AssetError(sheet->path + " has " + std::to_string(sheet->sprites.size()) +
                       " sprites; name one as \"" + std::string(file) + "#name\"");
    return sheet->sprites.front();
  }
  std::string_view name = ref.substr(hash + 1);
  if (SpritePtr sp = sheet->Find(name)) return sp;
  throw AssetError(sheet->path + " has no sprite \"" + std::string(name) + "\"");
}

SpritePtr SpriteLibrary::TryGet(std::string_view ref, std::string* error) {
  try {
    // Only AssetError becomes a null result; other exceptions pass through.
    return Get(ref);
  } catch (const AssetError& e) {
    if (error) *error = e.what();
    return nullptr;
  }
}

}  // namespace qe
