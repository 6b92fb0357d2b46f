#pragma once
// Timed routines: resume a routine after a delay or on the next frame, or run it once per
// frame until it says it is done. Each routine belongs to a component; StopAll ends every
// routine that component started, and a routine whose owner is gone never runs.
#include <functional>
#include <vector>

#include "engine/core/Handle.h"

namespace qe {

class Time;

class Timers {
 public:
  using Routine = std::function<void()>;
  // Returns true while it wants to run again on the next frame.
  using FrameRoutine = std::function<bool()>;

  explicit Timers(const Time& time) : time_(time) {}

  int After(Ref<Component> owner, double seconds, Routine fn);
  int NextFrame(Ref<Component> owner, Routine fn);
  int EveryFrame(Ref<Component> owner, FrameRoutine fn);
  void Stop(int id);
  void StopAll(Ref<Component> owner);
  size_t RunningCount(Ref<Component> owner) const;
  // Routines not yet ended whose owner is gone. The engine ends a component's routines as the
  // scene lets it go, so this stays 0; the random player checks it after every step.
  size_t OrphanCount() const;

  // What is still to run, for inspection (the console's "timers"). Routines whose owner is
  // gone or switched off are left out: they end at the next RunDue without running.
  struct Pending {
    int id;
    Ref<Component> owner;
    double remaining;  // seconds until due; 0 when it runs on the next frame
    bool everyFrame;
  };
  std::vector<Pending> PendingRoutines() const;

  // Runs every routine that is due this frame, in the order they were started.
  void RunDue();

 private:
  struct Entry {
    int id;
    Ref<Component> owner;
    double due;        // time at which it runs
    int64_t minFrame;  // never before this frame
    FrameRoutine fn;
    bool everyFrame = false;
    bool stopped = false;
  };
  int Add(Ref<Component> owner, double due, FrameRoutine fn, bool everyFrame = false);
  const Time& time_;
  std::vector<Entry> entries_;
  int nextId_ = 1;
};

}  // namespace qe
