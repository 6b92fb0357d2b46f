#pragma once
// A recipe: one entry of a file under assets/sounds/, read with its lines remembered so a
// mistake is reported as file:line. Each kind of recipe has its own renderer; the finishing
// that every clip shares (DC removal, seamless loops, loudness) is done afterwards.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "Clip.h"
#include "engine/core/JsonDocument.h"

namespace snd {

struct RenderContext {
  const qe::JsonDocument& doc;
  const qe::Json& recipe;
  std::filesystem::path recipeDir;  // files named by a recipe are relative to this
  uint64_t seed;                    // from the clip's name, so each clip has its own noise
  // Shorthands for the checked readers, with the recipe's own object as the default.
  float Float(const char* key, float fallback) const { return doc.Float(recipe, key, fallback); }
  int Int(const char* key, int fallback) const { return doc.Int(recipe, key, fallback); }
  bool Bool(const char* key, bool fallback) const { return doc.Bool(recipe, key, fallback); }
  std::string String(const char* key, const std::string& fallback) const {
    return doc.String(recipe, key, fallback);
  }
  [[noreturn]] void Fail(const qe::Json& node, const std::string& what) const {
    doc.Fail(node, what);
  }
};

using Renderer = std::function<Clip(const RenderContext&)>;

// The recipe kinds, each defined in its own file.
Clip RenderEffect(const RenderContext& ctx);  // one-shot effects and the fishing loops
Clip RenderLoop(const RenderContext& ctx);    // ambiences and footsteps
Clip RenderMusic(const RenderContext& ctx);   // note data through the synthesiser

// Keys every recipe may carry, read by the finishing step; a renderer's own keys are checked
// by the renderer with ctx.doc.CheckKeys(recipe, {...}) including these.
#define SND_COMMON_KEYS \
  "name", "kind", "loop", "crossfade", "loudness", "peak", "fadeIn", "fadeOut", "sources", "note"

}  // namespace snd
