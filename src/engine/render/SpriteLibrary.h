#pragma once
// The cache of sprite sheets by file. A sprite is named "file#sprite", e.g.
// "art/duck.pxl#swim_1" or "ui/buttons.json#ok"; a file alone names its only sprite (a
// plain PNG is one sprite). Relative paths are under the asset root, absolute ones are used
// as they are. A sheet is read once and shared; a file that fails to load is not cached, so
// a corrected file loads on the next request.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/SpriteSheet.h"

namespace qe {

class SpriteLibrary {
 public:
  // resolve turns a relative path into a file path (the engine's asset root).
  explicit SpriteLibrary(std::function<std::string(const std::string&)> resolve = {});

  // Throws AssetError naming the file, and the sprite when the sheet has no such one.
  SpritePtr Get(std::string_view ref);
  // As Get, but null with the message in *error.
  SpritePtr TryGet(std::string_view ref, std::string* error);
  std::shared_ptr<const SpriteSheet> Sheet(std::string_view path);

  std::string ResolvePath(std::string_view path) const;
  size_t sheetCount() const { return sheets_.size(); }
  void Clear() { sheets_.clear(); }

 private:
  std::function<std::string(const std::string&)> resolve_;
  std::map<std::string, std::shared_ptr<const SpriteSheet>, std::less<>> sheets_;
};

}  // namespace qe
