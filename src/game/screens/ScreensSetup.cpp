#include "game/screens/ScreensSetup.h"

#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

#include "engine/core/JsonDocument.h"
#include "engine/core/SceneLoader.h"
#include "engine/platform/Platform.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "game/core/HubReferences.h"
#include "game/core/PlayerController.h"
#include "game/presentation/PresentationComponents.h"
#include "game/screens/ScreenNames.h"

namespace game {

namespace {

void ForSubtree(qe::GameObject& g, const std::function<void(qe::GameObject&)>& fn) {
  fn(g);
  for (const qe::ObjectRef& c : g.children())
    if (qe::GameObject* child = c.get()) ForSubtree(*child, fn);
}

// Pressed pictures are not part of the button's scene entry; a frame named like the
// normal one with "_pressed" appended stands for it.
void ApplyPressedArt(qe::Engine& engine, qe::GameObject& root) {
  ForSubtree(root, [&](qe::GameObject& g) {
    auto* button = g.GetComponent<qe::UIButton>();
    auto* image = g.GetComponent<qe::UIImage>();
    if (!button || !image || !image->sprite || image->sprite->ref.empty()) return;
    std::string ignored;
    if (qe::SpritePtr pressed =
            engine.renderer().sprites().TryGet(image->sprite->ref + "_pressed", &ignored)) {
      button->pressedSprite = pressed;
      button->pressedColor = qe::Color::White();
    }
  });
}

// A link is a web address or one of the game's own pages, named by its path under the
// asset folder and opened as a file address.
std::string LinkAddress(qe::Engine& engine, const qe::JsonDocument& doc, const char* key) {
  const std::string v = doc.String(doc.root(), key, "");
  if (v.empty()) doc.Fail(doc.root(), "both link addresses are needed");
  if (v.rfind("https://", 0) == 0 || v.rfind("http://", 0) == 0) return v;
  std::error_code ec;
  const std::filesystem::path page = std::filesystem::canonical(engine.AssetPath(v), ec);
  if (ec || !std::filesystem::is_regular_file(page, ec))
    doc.Fail(doc.root(), std::string(key) + ": no page " + v + " in the assets");
  return qe::Platform::FileURL(page.string());
}

void ReadSettings(qe::Engine& engine, PlayerController& hub) {
  qe::JsonDocument doc = qe::JsonDocument::Load(engine.AssetPath(kScreenSettingsFile));
  doc.CheckKeys(doc.root(), {"privacyPolicyUrl", "termsOfServiceUrl"});
  hub.privacyPolicyUrl = LinkAddress(engine, doc, "privacyPolicyUrl");
  hub.termsOfServiceUrl = LinkAddress(engine, doc, "termsOfServiceUrl");
}

}  // namespace

bool LoadScreens(qe::Engine& engine, PlayerController* hub, std::string* error) {
  // The interface files carry the small scene scripts too (the readout, the pointer flag).
  RegisterPresentationComponents();
  try {
    qe::ObjectRef canvas;
    for (const char* file : kScreenFiles) {
      std::vector<qe::ObjectRef> made =
          qe::SceneLoader::LoadFile(engine, engine.AssetPath(file), canvas);
      if (!canvas) {
        // The first file holds the canvas that every later file is loaded under.
        if (made.size() != 1 || made[0]->name() != kScreenCanvasName)
          throw qe::AssetError(engine.AssetPath(file) + ": expected one object named \"" +
                               kScreenCanvasName + "\"");
        canvas = made[0];
      }
    }
    ApplyPressedArt(engine, *canvas);
    if (hub) {
      for (const char* file : kHubReferenceFiles)
        BindHubReferences(engine, *hub, file, {canvas->ref()});
      ReadSettings(engine, *hub);
    }
  } catch (const qe::AssetError& e) {
    if (error) *error = e.what();
    return false;
  }
  return true;
}

}  // namespace game
