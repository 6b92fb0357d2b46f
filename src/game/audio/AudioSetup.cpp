/*
 * Teaches the scene loader to build the two sound components from JSON, then loads the sound scene
 * and ties it to the hub. RegisterAudioComponents has to run before LoadAudio, because reading the
 * scene file depends on the loaders it installs. Clips are fetched while a definition is being
 * read, whereas the footstep sources are bound by object name later on. A qe::AssetError raised on
 * the way ends in LoadAudio, which turns it into false and a message.
 */
#include "game/audio/AudioSetup.h"

#include <mutex>

#include "engine/Engine.h"
#include "engine/core/SceneLoader.h"
#include "game/audio/AudioManager.h"
#include "game/audio/AudioScript.h"
#include "game/core/HubReferences.h"
#include "game/core/PlayerController.h"

namespace game {

namespace {

using qe::Json;
using qe::LoadContext;

// A clip named in a scene file, failing at the key's line when its file is missing.
qe::AudioClipPtr ClipAt(const Json& def, const char* key, LoadContext& ctx) {
  // Leaving a clip out is allowed and gives null; only a key whose clip cannot be fetched is an
  // error.
  if (!def.contains(key)) return nullptr;
  std::string error;
  qe::AudioClipPtr clip = ctx.engine().clips().TryGet(ctx.doc().String(def, key, ""), &error);
  if (!clip) ctx.Fail(def[key], error);
  return clip;
}

// A source on the named object of the same file.
void SourceAt(const Json& def, const char* key, LoadContext& ctx, qe::Ref<qe::AudioSource>& out) {
  if (!def.contains(key)) return;
  const Json& node = def[key];
  // The callback holds references to out, node and ctx, so the component, the JSON and the context
  // must outlive the wait. Fail has to leave by exception, since s is dereferenced right after it.
  ctx.ResolveLater(node, ctx.doc().String(def, key, ""), [&out, &node, &ctx](qe::ObjectRef r) {
    auto* s = r ? r->GetComponent<qe::AudioSource>() : nullptr;
    if (!s) ctx.Fail(node, "\"" + node.get<std::string>() + "\" has no AudioSource");
    out = qe::MakeRef(*s);
  });
}

void LoadAudioScript(qe::GameObject& g, const Json& def, LoadContext& ctx) {
  const qe::JsonDocument& d = ctx.doc();
  d.CheckKeys(def,
              {"titleMusic", "ambientMusic0", "ambientMusic1", "ambientMusic2", "ambientMusic3",
               "ambientMusic4", "ambientMusic5", "ambientMusic6", "ambientMusic11",
               "ambientMusic12", "ambientMusic16", "walkingOnGrassSource", "walkingOnWaterSource",
               "walkingOnSnowSource", "musicFadeLength", "maxIntroMusicVolume"},
              "AudioScript");
  AudioScript& a = g.AddComponent<AudioScript>();
  a.titleMusic = ClipAt(def, "titleMusic", ctx);
  a.ambientMusic0 = ClipAt(def, "ambientMusic0", ctx);
  a.ambientMusic1 = ClipAt(def, "ambientMusic1", ctx);
  a.ambientMusic2 = ClipAt(def, "ambientMusic2", ctx);
  a.ambientMusic3 = ClipAt(def, "ambientMusic3", ctx);
  a.ambientMusic4 = ClipAt(def, "ambientMusic4", ctx);
  a.ambientMusic5 = ClipAt(def, "ambientMusic5", ctx);
  a.ambientMusic6 = ClipAt(def, "ambientMusic6", ctx);
  a.ambientMusic11 = ClipAt(def, "ambientMusic11", ctx);
  a.ambientMusic12 = ClipAt(def, "ambientMusic12", ctx);
  a.ambientMusic16 = ClipAt(def, "ambientMusic16", ctx);
  SourceAt(def, "walkingOnGrassSource", ctx, a.walkingOnGrassSource);
  SourceAt(def, "walkingOnWaterSource", ctx, a.walkingOnWaterSource);
  SourceAt(def, "walkingOnSnowSource", ctx, a.walkingOnSnowSource);
  // The member's own value is the fallback, so a file without the key keeps the header's 0.5.
  a.musicFadeLength = d.Float(def, "musicFadeLength", a.musicFadeLength);
  a.maxIntroMusicVolume = d.Float(def, "maxIntroMusicVolume", a.maxIntroMusicVolume);
  // The 0.5 default passes this test, so a failure means the file gave the key and def has an
  // entry to point at.
  if (a.musicFadeLength <= 0)
    ctx.Fail(def["musicFadeLength"], "\"musicFadeLength\" must be above 0");
}

void LoadAudioManager(qe::GameObject& g, const Json& def, LoadContext& ctx) {
  ctx.doc().CheckKeys(def, {"music", "castLine"}, "AudioManager");
  AudioManager& m = g.AddComponent<AudioManager>();
  m.music = ClipAt(def, "music", ctx);
  m.castLine = ClipAt(def, "castLine", ctx);
}

void Register() {
  qe::SceneLoader::RegisterLoader("AudioScript", LoadAudioScript);
  qe::SceneLoader::RegisterLoader("AudioManager", LoadAudioManager);
}

}  // namespace

void RegisterAudioComponents() {
  // Repeated calls, even from several threads, register the loaders once per process.
  static std::once_flag once;
  std::call_once(once, Register);
}

bool LoadAudio(qe::Engine& engine, PlayerController& hub, std::string* error) {
  try {
    // The loaded objects are kept because they are the only roots in which the binding looks for
    // names.
    std::vector<qe::ObjectRef> made =
        qe::SceneLoader::LoadFile(engine, engine.AssetPath("scenes/audio.json"));
    BindHubReferences(engine, hub, "audio/hub_references.json", made);
  } catch (const qe::AssetError& e) {
    if (error) *error = e.what();
    return false;
  }
  // hub.audio() reads referenceAudioScript, so this must follow the binding. A missing component
  // is skipped here and loading still succeeds.
  if (auto* a = hub.audio()) engine.registry().Register(a->baseRef(), &AudioScript::Type());
  if (qe::GameObject* sys = engine.scene().Find(sceneNames::System).get())
    if (auto* m = sys->GetComponent<AudioManager>())
      engine.registry().Register(m->baseRef(), &AudioManager::Type());
  return true;
}

}  // namespace game
