#pragma once
// GNU Unifont's bitmap glyphs (a .hex file): line breaking (words for spaced scripts, single
// characters for Chinese and Japanese, keeping closing punctuation off the start of a line) and a
// cache of rendered text, so unchanged text is not rasterised again each frame. Text is rendered
// white at the font's native 16-pixel size; callers tint it and scale it by whole factors.
#include <SDL.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ui/HexFont.h"

namespace qe {

enum class TextAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

class Font {
 public:
  // The whole font as Debian's unifont package installs it; the engine points the font at the
  // smaller file the build makes of the glyphs the game uses.
  static constexpr const char* kDefaultPath = "/usr/share/unifont/unifont.hex";
  static constexpr int kPixelSize = 16;

  Font();
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Where the font is read from; a change takes effect at the next Load.
  void SetPath(std::string path);
  const std::string& path() const { return path_; }
  // Opens the font on first use. False with a message naming the font file; the failure is
  // remembered, so a missing font is reported once rather than every frame.
  bool Load(std::string* error);
  bool loaded() const { return loaded_; }
  const std::string& error() const { return error_; }

  int lineHeight() const;
  int TextWidth(const std::string& text) const;
  // Splits text into lines no wider than maxWidth font pixels (0: only at line breaks).
  std::vector<std::string> WrapLines(const std::string& text, int maxWidth) const;

  struct Run {
    SDL_Texture* texture = nullptr;  // white glyphs on transparent; null for empty text
    int width = 0, height = 0;       // font pixels
    uint64_t lastUsed = 0;
  };
  // The rendered block for this text, wrap width and alignment, made on first use.
  const Run* Get(SDL_Renderer* target, const std::string& text, int maxWidth, TextAlign align);

  // Ages the cache; runs unused for a while are freed, so changing text does not pile up.
  void EndFrame();
  size_t cachedRuns() const { return runs_.size(); }
  uint64_t renderCount() const { return renderCount_; }

 private:
  void Clear();
  // Sets the pixels of one line's glyphs in the block, its pen starting at (x, y).
  void DrawLine(SDL_Surface* block, const std::string& line, int x, int y) const;
  std::string path_ = kDefaultPath;
  HexFont glyphs_;
  bool loaded_ = false;
  bool triedLoad_ = false;
  std::string error_;
  SDL_Renderer* owner_ = nullptr;
  std::unordered_map<std::string, Run> runs_;
  static constexpr size_t kMaxCachedWidths = 4096;
  mutable std::unordered_map<std::string, int> widths_;
  uint64_t frame_ = 0;
  uint64_t renderCount_ = 0;
};

}  // namespace qe
