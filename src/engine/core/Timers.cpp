#include "engine/core/Timers.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace qe {

int Timers::Add(Ref<Component> owner, double due, FrameRoutine fn, bool everyFrame) {
  int id = nextId_++;
  entries_.push_back({id, owner, due, time_.frameCount() + 1, std::move(fn), everyFrame});
  return id;
}

int Timers::After(Ref<Component> owner, double seconds, Routine fn) {
  return Add(owner, time_.time() + seconds, [fn = std::move(fn)] {
    fn();
    return false;
  });
}

int Timers::NextFrame(Ref<Component> owner, Routine fn) {
  return Add(owner, time_.time(), [fn = std::move(fn)] {
    fn();
    return false;
  });
}

int Timers::EveryFrame(Ref<Component> owner, FrameRoutine fn) {
  // The first run happens on the next frame, like a routine resumed after one frame's wait.
  return Add(owner, time_.time(), std::move(fn), true);
}

void Timers::Stop(int id) {
  for (auto& e : entries_)
    if (e.id == id) e.stopped = true;
}

size_t Timers::OrphanCount() const {
  return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) {
    return !e.stopped && !e.owner.get();
  }));
}

void Timers::StopAll(Ref<Component> owner) {
  for (auto& e : entries_)
    if (e.owner == owner) e.stopped = true;
}

size_t Timers::RunningCount(Ref<Component> owner) const {
  size_t n = 0;
  for (auto& e : entries_)
    if (!e.stopped && e.owner == owner) ++n;
  return n;
}

std::vector<Timers::Pending> Timers::PendingRoutines() const {
  std::vector<Pending> out;
  for (auto& e : entries_) {
    const Component* owner = e.owner.get();
    if (e.stopped || !owner || !owner->gameObject().activeInHierarchy()) continue;
    out.push_back({e.id, e.owner, std::max(0.0, e.due - time_.time()), e.everyFrame});
  }
  return out;
}

void Timers::RunDue() {
  // Routines started while running wait for a later frame (minFrame); iterate by index since
  // running a routine may append entries.
  size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    if (entries_[i].stopped) continue;
    Component* owner = entries_[i].owner.get();
    if (!owner) {
      entries_[i].stopped = true;
      continue;
    }
    // A routine pauses while its owner's object is inactive, and ends with it. An object
    // destroyed this frame is still there until the frame ends, but its routines are over.
    if (!owner->gameObject().activeInHierarchy() || owner->gameObject().pendingDestroy()) {
      entries_[i].stopped = true;
      continue;
    }
    if (time_.frameCount() < entries_[i].minFrame || time_.time() + 1e-9 < entries_[i].due)
      continue;
    FrameRoutine fn = entries_[i].fn;  // the routine may stop itself or others
    bool again = fn();
    if (!again || entries_[i].stopped) entries_[i].stopped = true;
  }
  std::erase_if(entries_, [](const Entry& e) { return e.stopped; });
}

}  // namespace qe
