#include "engine/render/Renderer.h"

namespace qe {

Renderer::Renderer(Engine& engine) : engine_(engine) {}
Renderer::~Renderer() = default;
void Renderer::DrawWorld(SDL_Renderer*, int, int) {}

}  // namespace qe
