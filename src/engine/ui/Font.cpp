/*
 * Turns UTF-8 text into cached textures of white glyphs. Get loads the font if needed and looks
 * for a finished run; on a miss it splits the text with WrapLines, measures the lines, draws them
 * into one surface with DrawLine and uploads that as a texture. Measuring, wrapping and drawing
 * all decode through NextCodePoint, so they agree on where characters begin. EndFrame advances the
 * frame counter that Get stamps on runs, and destroys the textures of those left unused. The font
 * has to be loaded before TextWidth or WrapLines give real measurements, as widths are 0 until
 * then.
 */
#include "engine/ui/Font.h"

#include <algorithm>
#include <filesystem>

namespace qe {

namespace {

constexpr uint64_t kEvictAfterFrames = 600;  // about ten seconds at 60 frames a second

// Decodes one UTF-8 code point at s[i], advancing i; malformed bytes read as U+FFFD.
char32_t NextCodePoint(const std::string& s, size_t& i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  // The lead byte's top bits give the length: 0xE4 >> 4 is 14, so three bytes. A stray
  // continuation byte matches nothing and gets 0.
  int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
  if (len == 0 || i + len > s.size()) {
    // Only one byte is skipped, so decoding picks up again at the next lead byte, and i moves on
    // every call, which the callers' loops rely on to end.
    ++i;
    return 0xFFFD;
  }
  // The mask keeps the lead byte's payload, 0x0F for three bytes. E4 BD A0 goes from 4 to 0x13D to
  // 0x4F60.
  char32_t cp = len == 1 ? c : c & (0x7F >> len);
  for (int k = 1; k < len; ++k) {
    unsigned char cc = static_cast<unsigned char>(s[i + k]);
    if ((cc & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (cc & 0x3F);
  }
  i += len;
  return cp;
}

// Scripts written without spaces: a line may break between any two of their characters.
bool BreaksPerCharacter(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
         (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// Punctuation that must not begin a line, and brackets that must not end one.
bool NoLineStart(char32_t c) {
  static constexpr char32_t kList[] = {U'，', U'。', U'、', U'！', U'？', U'；', U'：', U'）',
                                       U'」', U'』', U'》', U'〉', U'】', U'…',  U'·',  U'～',
                                       U'.',  U',',  U'!',  U'?',  U';',  U':',  U')'};
  return std::find(std::begin(kList), std::end(kList), c) != std::end(kList);
}
bool NoLineEnd(char32_t c) {
  static constexpr char32_t kList[] = {U'（', U'「', U'『', U'《', U'〈', U'【', U'('};
  return std::find(std::begin(kList), std::end(kList), c) != std::end(kList);
}

struct Token {
  std::string text;
  bool space = false;
};

// Words, single wide characters and runs of spaces, with no-break punctuation glued on.
std::vector<Token> Tokenize(const std::string& s) {
  std::vector<Token> out;
  bool glueNext = false;  // the last token ended in an opening bracket
  bool inWord = false;    // the last token is a word still being read
  for (size_t i = 0; i < s.size();) {
    size_t start = i;
    char32_t c = NextCodePoint(s, i);
    std::string piece = s.substr(start, i - start);
    bool space = c == U' ' || c == U'\t' || c == 0x3000;
    if (space) {
      if (!out.empty() && out.back().space)
        out.back().text += piece;
      else
        out.push_back({piece, true});
      inWord = glueNext = false;
      continue;
    }
    bool wide = BreaksPerCharacter(c);
    // Glued pieces form one token, which WrapLines splits only if it is too wide for a line of its
    // own. "（你好。" becomes "（你" and "好。": the bracket pulls in what follows, the full stop joins
    // what precedes. Nothing is glued across a space.
    bool glue =
        !out.empty() && !out.back().space && (glueNext || NoLineStart(c) || (inWord && !wide));
    if (glue)
      out.back().text += piece;
    else
      out.push_back({piece, false});
    inWord = !wide;
    glueNext = NoLineEnd(c);
  }
  return out;
}

}  // namespace

Font::Font() = default;

Font::~Font() {
  Clear();
}

void Font::Clear() {
  // A Run does not free its texture itself, so this must come before the map is cleared.
  for (auto& [key, run] : runs_)
    if (run.texture) SDL_DestroyTexture(run.texture);
  runs_.clear();
  widths_.clear();
}

void Font::SetPath(std::string path) {
  // Setting the same path again keeps the loaded glyphs, the caches and a remembered failure.
  if (path == path_) return;
  path_ = std::move(path);
  Clear();
  loaded_ = false;
  triedLoad_ = false;
  error_.clear();
}

bool Font::Load(std::string* error) {
  if (!loaded_ && !triedLoad_) {
    // Set before the attempt, so a failure is not retried until SetPath names another file.
    triedLoad_ = true;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path_, ec))
      error_ = "font file not found: " + path_ + " (install unifont)";
    else
      loaded_ = glyphs_.Load(path_, &error_);
  }
  if (!loaded_ && error) *error = error_;
  return loaded_;
}

int Font::lineHeight() const {
  return HexFont::kHeight;
}

int Font::TextWidth(const std::string& text) const {
  // Returning before the cache is touched keeps zeros measured without a font from being stored as
  // real widths.
  if (!loaded_ || text.empty()) return 0;
  // Line breaking measures the same growing lines over and over.
  if (auto it = widths_.find(text); it != widths_.end()) return it->second;
  int w = 0;
  for (size_t i = 0; i < text.size();) w += glyphs_.Advance(NextCodePoint(text, i));
  // Emptying the whole cache bounds its memory; the only cost is measuring again.
  if (widths_.size() >= kMaxCachedWidths) widths_.clear();
  widths_.emplace(text, w);
  return w;
}

std::vector<std::string> Font::WrapLines(const std::string& text, int maxWidth) const {
  std::vector<std::string> lines;
  size_t begin = 0;
  // Each pass adds at least one line, so empty text gives one empty line and "a\n" gives "a" and
  // "".
  while (true) {
    size_t nl = text.find('\n', begin);
    std::string para = text.substr(begin, nl == std::string::npos ? nl : nl - begin);
    if (!para.empty() && para.back() == '\r') para.pop_back();
    if (maxWidth <= 0) {
      lines.push_back(para);
    } else {
      // Spaces wait here until the next word is known to fit. Those at a break or at either end of
      // a wrapped paragraph are dropped and do not count towards the width.
      std::string cur, spaces;
      auto fits = [&](const std::string& s) { return TextWidth(s) <= maxWidth; };
      // Starts a line with a word, breaking it between characters if it is too wide.
      auto place = [&](const std::string& word) {
        if (fits(word)) {
          cur = word;
          return;
        }
        for (size_t i = 0; i < word.size();) {
          size_t s = i;
          NextCodePoint(word, i);
          std::string ch = word.substr(s, i - s);
          // The test for an empty line lets a character wider than maxWidth stand alone. With
          // 8-pixel glyphs and maxWidth 24, "abcdef" adds the line "abc" and leaves "def" in cur,
          // where later words may join it.
          if (!cur.empty() && !fits(cur + ch)) {
            lines.push_back(cur);
            cur.clear();
          }
          cur += ch;
        }
      };
      for (const Token& t : Tokenize(para)) {
        if (t.space) {
          if (!cur.empty()) spaces += t.text;
          continue;
        }
        if (cur.empty()) {
          place(t.text);
        } else if (fits(cur + spaces + t.text)) {
          cur += spaces + t.text;
        } else {
          lines.push_back(cur);
          cur.clear();
          place(t.text);
        }
        spaces.clear();
      }
      // Added even when empty, so a blank paragraph keeps its height.
      lines.push_back(cur);
    }
    if (nl == std::string::npos) break;
    begin = nl + 1;
  }
  return lines;
}

void Font::DrawLine(SDL_Surface* block, const std::string& line, int x, int y) const {
  const uint32_t ink = SDL_MapRGBA(block->format, 255, 255, 255, 255);
  for (size_t i = 0; i < line.size();) {
    char32_t c = NextCodePoint(line, i);
    if (glyphs_.Shows(c)) {
      const HexFont::Glyph& g = glyphs_.GlyphFor(c);
      int left = x + glyphs_.DrawOffset(c);
      // Glyphs are clipped to the block on all sides; a combining mark that opens a line, for one,
      // lies left of x.
      for (int gy = 0; gy < HexFont::kHeight && y + gy < block->h; ++gy) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(block->pixels) +
                                                (y + gy) * block->pitch);
        for (int gx = 0; gx < g.width; ++gx)
          if (g.Pixel(gx, gy) && left + gx >= 0 && left + gx < block->w) row[left + gx] = ink;
      }
    }
    x += glyphs_.Advance(c);
  }
}

const Font::Run* Font::Get(SDL_Renderer* target, const std::string& text, int maxWidth,
                           TextAlign align) {
  if (!Load(nullptr) || !target) return nullptr;
  // Textures belong to the renderer that made them, so none of the cached runs can be used with
  // another one.
  if (target != owner_) {
    Clear();
    owner_ = target;
  }
  // Each number ends at a colon and the text comes last, so two different requests cannot share a
  // key. "Hi" aligned left within 200 pixels is "0:200:Hi".
  std::string key =
      std::to_string(static_cast<int>(align)) + ":" + std::to_string(maxWidth) + ":" + text;
  auto it = runs_.find(key);
  if (it != runs_.end()) {
    it->second.lastUsed = frame_;
    return &it->second;
  }

  Run run;
  run.lastUsed = frame_;
  std::vector<std::string> lines = WrapLines(text, maxWidth);
  int skip = lineHeight();
  std::vector<int> widths;
  int width = 0;
  for (auto& l : lines) {
    // A line of only invisible characters still takes a pixel, so it is not lost.
    widths.push_back(l.empty() ? 0 : std::max(1, TextWidth(l)));
    width = std::max(width, widths.back());
  }
  // Text without any width is still stored, with a null texture, so it is not laid out again on
  // the next call.
  if (width > 0) {
    int height = skip * static_cast<int>(lines.size());
    SDL_Surface* block =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (block) {
      // Clear pixels are white as well, so smoothing between neighbours when scaled fades the edge
      // without darkening it.
      SDL_FillRect(block, nullptr, SDL_MapRGBA(block->format, 255, 255, 255, 0));
      for (size_t i = 0; i < lines.size(); ++i) {
        // In a block 100 wide, a line of 60 starts at 20 when centred and at 40 when aligned
        // right.
        int x = align == TextAlign::Left     ? 0
                : align == TextAlign::Center ? (width - widths[i]) / 2
                                             : width - widths[i];
        DrawLine(block, lines[i], x, static_cast<int>(i) * skip);
      }
      run.texture = SDL_CreateTextureFromSurface(target, block);
      if (run.texture) SDL_SetTextureBlendMode(run.texture, SDL_BLENDMODE_BLEND);
      run.width = width;
      run.height = height;
      SDL_FreeSurface(block);
    }
    ++renderCount_;
  }
  // Adding to an unordered_map does not move its elements, so the pointer holds until this run is
  // evicted or the cache is cleared by a new path or renderer.
  return &runs_.emplace(std::move(key), run).first->second;
}

void Font::EndFrame() {
  ++frame_;
  // Sweeping only every 60th frame means an unused run goes 601 to 660 frames after its last use.
  if (frame_ % 60 != 0) return;
  for (auto it = runs_.begin(); it != runs_.end();) {
    if (frame_ - it->second.lastUsed > kEvictAfterFrames) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = runs_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace qe
