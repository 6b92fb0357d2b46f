#include "Recipe.h"

namespace snd {

Clip RenderLoop(const RenderContext& ctx) { ctx.Fail(ctx.recipe, "no renderer yet"); }

}  // namespace snd
