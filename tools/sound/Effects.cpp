#include "Recipe.h"

namespace snd {

Clip RenderEffect(const RenderContext& ctx) { ctx.Fail(ctx.recipe, "no renderer yet"); }

}  // namespace snd
