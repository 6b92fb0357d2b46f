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
  return p.lexically_normal().string();
}

std::shared_ptr<const SpriteSheet> SpriteLibrary::Sheet(std::string_view path) {
  std::string file = ResolvePath(path);
  if (auto it = sheets_.find(file); it != sheets_.end()) return it->second;
  std::shared_ptr<const SpriteSheet> sheet = LoadSpriteSheet(file);
  sheets_.emplace(file, sheet);
  return sheet;
}

SpritePtr SpriteLibrary::Get(std::string_view ref) {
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
    return Get(ref);
  } catch (const AssetError& e) {
    if (error) *error = e.what();
    return nullptr;
  }
}

}  // namespace qe
