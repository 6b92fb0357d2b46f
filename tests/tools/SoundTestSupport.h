#pragma once
// Rendering a recipe given as JSON text, as the sound tool does: the kind's renderer, then
// the finishing every clip gets. Shared by the tests of each recipe kind.
#include <cstdint>
#include <string>

#include "Finish.h"
#include "Recipe.h"
#include "engine/core/JsonDocument.h"

namespace snd::testing {

using RenderFn = Clip (*)(const RenderContext&);

inline Clip RenderText(RenderFn render, const std::string& json, const char* file,
                       uint64_t seed = 1, bool finish = true) {
  const qe::JsonDocument doc = qe::JsonDocument::Parse(json, file);
  const RenderContext ctx{doc, doc.root(), ".", seed};
  Clip c = render(ctx);
  if (finish) Finish(c, ctx);
  return c;
}

// The message a bad recipe is refused with, or "(no error)".
inline std::string RenderError(RenderFn render, const std::string& json, const char* file) {
  try {
    RenderText(render, json, file);
  } catch (const qe::AssetError& e) {
    return e.what();
  }
  return "(no error)";
}

}  // namespace snd::testing
