#pragma once
// The frame-rate readout in the top right corner, shown after the F3 debug key turns it on
// (and hidden by F3 again). A reading is taken every `frequency` seconds.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace game {

class FPSScript : public qe::ComponentOf<FPSScript> {
 public:
  QE_COMPONENT(FPSScript)

  int FramesPerSec = 0;
  float frequency = 1;
  std::string fps;
  bool showReadout = false;

  void Start() override;
  void Update() override;
  void LateUpdate() override;

  // "FPS: N", N the frames over the seconds rounded half to even; an empty answer when no time
  // has passed, so the caller keeps the reading it had.
  static std::string Reading(int64_t frames, double seconds);

  static const qe::TypeInfo& Type();

 private:
  void BeginReading();
  int64_t framesThen_ = 0;
  double timeThen_ = 0;
};

}  // namespace game
