#include "engine/ui/UISystem.h"

namespace qe {

UISystem::UISystem(Engine& engine) : engine_(engine) {}
UISystem::~UISystem() = default;
void UISystem::ProcessPointer() {}
void UISystem::Draw(SDL_Renderer*, int, int) {}
bool UISystem::ClickButton(const std::string&) { return false; }

}  // namespace qe
