#include "Recipe.h"

namespace snd {

Clip RenderMusic(const RenderContext& ctx) { ctx.Fail(ctx.recipe, "no renderer yet"); }

}  // namespace snd
