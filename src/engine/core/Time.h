#pragma once
// The clock: a fixed physics step of 1/60 s and frames in between.
#include <cstdint>

namespace qe {

class Time {
 public:
  static constexpr float kFixedDeltaTime = 1.0f / 60.0f;

  float fixedDeltaTime() const { return kFixedDeltaTime; }
  float deltaTime() const { return deltaTime_; }   // the current frame's length in seconds
  double time() const { return time_; }            // seconds since start, advanced by frames
  double fixedTime() const { return fixedTime_; }  // seconds of fixed steps run
  int64_t frameCount() const { return frameCount_; }
  int64_t fixedStepCount() const { return fixedStepCount_; }

  void BeginFrame(float dt) {
    deltaTime_ = dt;
    time_ += dt;
    ++frameCount_;
  }
  void EndFixedStep() {
    fixedTime_ += kFixedDeltaTime;
    ++fixedStepCount_;
  }

 private:
  float deltaTime_ = 0;
  double time_ = 0;
  double fixedTime_ = 0;
  int64_t frameCount_ = 0;
  int64_t fixedStepCount_ = 0;
};

}  // namespace qe
