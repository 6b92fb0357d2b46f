// A random player that never stops: the whole game, headless, played by seeded random hands for
// a given number of steps, with the game's invariants checked after every one.
//
//   random-player [--steps N] [--seed S] [--platform desktop|phone] [--screen WxH]
//                 [--assets DIR] [--dir DIR] [--max-step-ms MS] [--progress N] [--trace]
//
// The hands press and hold keys, click the controls on screen, drag strokes and swipes, touch
// with several fingers at once, open every screen, switch maps, hand out gold and experience
// now and then (so the shop has something to sell), and go fishing: they walk to a shore, cast,
// strike when a fish takes, fight it on the gauge and keep or release it. They leave a screen
// as a player does, by pressing its close, back or resume button where it is drawn.
//
// The game runs in a child process, one life at a time. At seeded random steps the parent pulls
// the plug (SIGKILL, mid-step, sometimes while the game is still starting); the game also quits
// by its own buttons. The child tells the parent over a pipe each record that landed in the
// save file; after every life the file on disk must be whole and be the last record told (or
// one that landed in the very step the kill cut short, never an older one), and the next life
// must start with what that file holds: gold, experience, purchases, the fly tied on, the
// trophy records and the catch count.
//
// After every step: the screen and fishing states are ones the game knows; the fish on the hook
// is none or a live fish; the tension is finite and, with no fish on, stays where the last fight
// left it (or at the fresh 50); gold and experience are never negative; no zone is stocked past
// its head-count or holds more than one trophy; no body or transform holds a NaN; no timed
// routine outlives its owner; no screen holds the player for long with no way out its buttons
// open; the save file is always a whole record, nothing was kept aside as damaged, and a catch
// is on disk in the step it is made. A step slower than --max-step-ms fails as a hang.
//
// --dir names a scratch folder the tool empties and deletes: it must be new, empty or one a
// test tool marked as its own, never a real save folder. The same seed replays the same hands
// and the same kill steps (where inside its step a kill lands is the machine's). --progress N
// tells on stderr how far a long run has come, every N steps. Exit status 0 when every check
// held.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "../common/ToolFolder.h"
#include "../common/WholeNumber.h"
#include "engine/Engine.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIButton.h"
#include "game/core/GameSetup.h"
#include "game/core/PlayerController.h"
#include "game/fish/FishSpawner.h"
#include "game/fish/LiveFish.h"
#include "game/save/SaveFile.h"

namespace fs = std::filesystem;
using game::PlayerController;
namespace gs = game::guiStates;
namespace fst = game::fishingStates;

namespace {

struct Options {
  long steps = 10000;
  uint64_t seed = 1;
  qe::PlatformKind platform = qe::PlatformKind::Desktop;
  int width = 1280, height = 720;
  std::string assets = QUILLMERE_ASSETS;
  fs::path dir;
  double maxStepMs = 5000;  // generous: a sanitised build on a busy machine
  bool trace = false;
  long progress = 0;  // steps between progress lines; 0 for none
};

const std::string kSaveName = "GlobalGameInformation_0.json";

const std::vector<std::string> kLevels = {
    "Beaver Pond",       "Alpine Lake",           "Redrock Canyon",     "Falls Creek",
    "Pine Creek",        "Forest Pond",           "Rocky Canyon",       "Tutorial",
    "Enter Alpine Cave", "Exit Alpine Cave",      "Enter Redrock Cave", "Exit Redrock Cave",
    "Cave Rocky Canyon", "Rocky Canyon Cave Exit"};
const std::set<int> kGuiStates = {gs::Nothing,          gs::TitleScreen, gs::TutorialScreen,
                                  gs::CreditsScreen,    gs::HintsScreen, gs::SelectMapScreen,
                                  gs::TackleBoxScreen,  gs::ShopScreen,  gs::TrophyRoomScreen,
                                  gs::CaughtFishScreen, gs::Playing,     gs::Fishing,
                                  gs::QuitGame};
// The screens the game's buttons ask for (a catch alone opens its own screen, the rod alone
// the fishing one; quitting is a call of its own, never a screen a button asks for).
constexpr int kButtonScreens[] = {gs::TitleScreen, gs::TutorialScreen,   gs::CreditsScreen,
                                  gs::HintsScreen, gs::SelectMapScreen,  gs::TackleBoxScreen,
                                  gs::ShopScreen,  gs::TrophyRoomScreen, gs::Playing};
const std::set<int> kFishingStates = {fst::Nothing,
                                      fst::WaitingToCast1,
                                      fst::InitiateCastingFrames2,
                                      fst::CastingFrames3,
                                      fst::WaitingToBite4,
                                      fst::DefaultPose5,
                                      fst::RodUp6,
                                      fst::RodDown7,
                                      fst::Netting8,
                                      fst::DelayAfterNetting9,
                                      fst::CaughtFishScreen,
                                      fst::WaitingToActuallyCast,
                                      fst::AfterCastDelay};

bool Finite(qe::Vec2 v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}

// The save's record as the hub holds it now.
game::GlobalGameInformationToSave RecordOf(const PlayerController& h) {
  game::GlobalGameInformationToSave r;
#define QUILLMERE_COPY(type, name, init) r.name = h.name;
  QUILLMERE_SAVE_FIELDS(QUILLMERE_COPY)
#undef QUILLMERE_COPY
  return r;
}

// The progress a restart must give back, by name: money, experience, purchases, the fly tied on,
// the trophy records and the catch count.
std::vector<std::pair<std::string, long long>> Progress(
    const game::GlobalGameInformationToSave& r) {
  std::vector<std::pair<std::string, long long>> out;
  auto keep = [&](const std::string& name, long long v) {
    if (name == "gold" || name == "exp" || name == "totalGoldEverEarned" ||
        name == "tackleSelected" || name == "achievements_TotalNumberOfFishCaught" ||
        name.rfind("owned_", 0) == 0 || name.find("_BiggestRecorded") != std::string::npos)
      out.emplace_back(name, v);
  };
#define QUILLMERE_KEEP(type, name, init) keep(#name, static_cast<long long>(r.name));
  QUILLMERE_SAVE_FIELDS(QUILLMERE_KEEP)
#undef QUILLMERE_KEEP
  return out;
}

// What one life of the game tells the parent, a line each ("saved" and "loaded" are followed by
// that many bytes of the record's text).
class Reporter {
 public:
  explicit Reporter(int fd) : fd_(fd) {}
  void Line(const std::string& line) { Write(line + "\n"); }
  void Record(const std::string& what, const std::string& text) {
    Write(what + " " + std::to_string(text.size()) + "\n" + text);
  }

 private:
  void Write(const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) ::_exit(4);  // the parent is gone
      done += static_cast<size_t>(n);
    }
  }
  int fd_;
};

// One life of the game, in the child: starts from the save, plays from step firstStep until the
// steps run out, the game quits itself or the parent kills it.
class RandomPlayer {
 public:
  RandomPlayer(Options o, int life, long firstStep, int reportFd)
      : o_(std::move(o)),
        rng_(o_.seed * 0x9e3779b97f4a7c15ULL + static_cast<uint64_t>(life)),
        life_(life),
        firstStep_(firstStep),
        report_(reportFd) {}

  // The child's exit status: 0 when the life ended well (its last line tells how), 1 when a
  // check failed, 2 when the game did not start.
  int RunLife() {
    if (!Start()) return 2;
    report_.Record("loaded", game::SaveToJson(RecordOf(*hub_)));
    Ack();
    for (step_ = firstStep_; step_ <= o_.steps && !failed_; ++step_) {
      if (engine_->platform().quitRequested()) return Quit();
      report_.Line("step " + std::to_string(step_));
      Act();
      if (failed_) break;
      const auto t0 = std::chrono::steady_clock::now();
      engine_->StepOnce();
      const double ms =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      if (ms > slowest_) {
        slowest_ = ms;
        report_.Line("slow " + std::to_string(ms) + " " + std::to_string(step_));
      }
      if (ms > o_.maxStepMs)
        Fail("a step took " + std::to_string(static_cast<int>(ms)) + " ms (the bound is " +
             std::to_string(static_cast<int>(o_.maxStepMs)) + " ms)");
      Check();
      Ack();
    }
    if (failed_) return 1;
    ReleaseEverything();
    engine_.reset();
    Ack();
    report_.Line("done");
    return failed_ ? 1 : 0;
  }

 private:
  // --- the game's life ---------------------------------------------------------------------

  bool Start() {
    hub_ = nullptr;
    qe::EngineConfig c;
    c.headless = true;
    c.seed = o_.seed + static_cast<uint64_t>(life_) * 1000003ULL;
    c.platform = o_.platform;
    c.width = o_.width;
    c.height = o_.height;
    c.assetRoot = o_.assets;
    c.dataDir = o_.dir.string() + "/";
    engine_ = std::make_unique<qe::Engine>(c);
    std::string error;
    if (!engine_->Open(&error) || !game::BuildGame(*engine_, &error)) {
      std::printf("random-player: %s\n", error.c_str());
      return false;
    }
    hub_ = game::FindHubComponent(*engine_);
    if (!hub_) {
      std::printf("random-player: the scene has no hub\n");
      return false;
    }
    prevTension_ = hub_->tension;
    prevCatches_ = hub_->achievements_TotalNumberOfFishCaught;
    step_ = firstStep_;
    return true;
  }

  // The game quit itself, as a player does who closes it: it goes down whole, and what it saved
  // last holds every catch it made.
  int Quit() {
    Log("the game quit itself");
    const int catches = hub_->achievements_TotalNumberOfFishCaught;
    ReleaseEverything();
    engine_.reset();
    hub_ = nullptr;
    Ack();
    game::GlobalGameInformationToSave r;
    std::string why;
    if (catches > 0 && !game::ParseSave(lastAck_, r, &why))
      Fail("the game quit with " + std::to_string(catches) + " catches and no whole save");
    else if (catches > 0 && r.achievements_TotalNumberOfFishCaught != catches)
      Fail("the game quit with " + std::to_string(catches) + " catches; its save holds " +
           std::to_string(r.achievements_TotalNumberOfFishCaught));
    report_.Line("quit " + std::to_string(step_));
    return failed_ ? 1 : 0;
  }

  // Tells the parent the record on disk whenever it changed: that save has landed.
  void Ack() {
    const std::optional<std::string> text = qe::Platform::ReadFile((o_.dir / kSaveName).string());
    if (!text) {
      if (!lastAck_.empty() && !qe::Platform::FileExists((o_.dir / kSaveName).string())) {
        lastAck_.clear();
        report_.Line("deleted");
      }
      return;
    }
    if (*text == lastAck_) return;
    game::GlobalGameInformationToSave r;
    std::string why;
    if (!game::ParseSave(*text, r, &why)) return;  // CheckSave says so
    lastAck_ = *text;
    report_.Record("saved", *text);
  }

  // --- the hands -----------------------------------------------------------------------------

  struct Pending {
    int wait;  // steps to let pass before this one
    std::string what;
    std::function<void()> fn;
  };

  int Roll(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  float RollF(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }
  bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
  qe::Vec2 AnyPoint() {
    return {RollF(0, static_cast<float>(engine_->screenWidth())),
            RollF(0, static_cast<float>(engine_->screenHeight()))};
  }

  void Then(int wait, std::string what, std::function<void()> fn) {
    queue_.push_back({wait, std::move(what), std::move(fn)});
  }

  bool touchFirst() const { return o_.platform == qe::PlatformKind::Phone; }

  // A point of the game's screen where the window reports it: an upright phone shows the game
  // turned a quarter clockwise, and the engine turns its events back.
  qe::Vec2 ToWindow(qe::Vec2 p) const {
    if (!engine_->screenTurned()) return p;
    return {p.y, static_cast<float>(engine_->screenWidth()) - p.x};
  }

  // One pointer: the mouse, or a finger (0 and up), at a point of the game's screen.
  void Down(int finger, qe::Vec2 game) {
    const qe::Vec2 p = ToWindow(game);
    if (finger < 0) {
      engine_->input().MouseMoveEvent(p);
      engine_->input().MouseButtonEvent(true, p);
      mouseDown_ = true;
    } else {
      engine_->input().TouchEvent(finger, qe::TouchPhase::Began, p);
      fingersDown_[finger] = game;
    }
  }
  void Move(int finger, qe::Vec2 game) {
    const qe::Vec2 p = ToWindow(game);
    if (finger < 0) {
      engine_->input().MouseMoveEvent(p);
    } else if (fingersDown_.count(finger)) {
      engine_->input().TouchEvent(finger, qe::TouchPhase::Moved, p);
      fingersDown_[finger] = game;
    }
  }
  void Up(int finger, qe::Vec2 game, bool cancel = false) {
    const qe::Vec2 p = ToWindow(game);
    if (finger < 0) {
      if (mouseDown_) engine_->input().MouseButtonEvent(false, p);
      mouseDown_ = false;
    } else if (fingersDown_.erase(finger)) {
      engine_->input().TouchEvent(finger,
                                  cancel ? qe::TouchPhase::Cancelled : qe::TouchPhase::Ended, p);
    }
  }
  void ReleaseEverything() {
    if (!engine_) return;
    for (size_t k = 0; k < static_cast<size_t>(qe::Key::Count); ++k)
      engine_->input().KeyEvent(static_cast<qe::Key>(k), false);
    Up(-1, {0, 0});
    for (auto [f, p] : std::map<int, qe::Vec2>(fingersDown_)) Up(f, p);
  }

  // A press and release at a point, with the set-up's own pointer.
  void Tap(qe::Vec2 p, int hold) {
    const int f = touchFirst() ? Roll(0, 3) : (Chance(0.05) ? Roll(0, 3) : -1);
    Then(0, "tap " + Where(p), [=, this] { Down(f, p); });
    Then(hold, "", [=, this] { Up(f, p); });
  }

  // A stroke: a press, moves along a path, a release.
  void Stroke(int finger, std::vector<qe::Vec2> path, int stepsPerPoint) {
    Then(0, "stroke from " + Where(path.front()) + " to " + Where(path.back()),
         [=, this] { Down(finger, path.front()); });
    for (size_t i = 1; i < path.size(); ++i)
      Then(stepsPerPoint, "", [=, this] { Move(finger, path[i]); });
    Then(1, "", [=, this] { Up(finger, path.back()); });
  }

  static std::string Where(qe::Vec2 p) {
    return "(" + std::to_string(static_cast<int>(p.x)) + "," +
           std::to_string(static_cast<int>(p.y)) + ")";
  }

  // The controls a player can see and press now, with where they are.
  std::vector<std::pair<qe::GameObject*, qe::Rect>> VisibleControls() {
    std::vector<std::pair<qe::GameObject*, qe::Rect>> out;
    const float W = static_cast<float>(engine_->screenWidth());
    const float H = static_cast<float>(engine_->screenHeight());
    engine_->scene().ForEachObject([&](qe::GameObject& g) {
      auto* b = g.GetComponent<qe::UIButton>();
      auto* rt = g.GetComponent<qe::RectTransform>();
      if (!b || !rt || !b->interactable || !g.activeInHierarchy()) return;
      const qe::Rect r = rt->ScreenRect();
      const qe::Vec2 c{r.x + r.w / 2, r.y + r.h / 2};
      if (r.w <= 0 || r.h <= 0 || c.x < 0 || c.y < 0 || c.x > W || c.y > H) return;
      out.emplace_back(&g, r);
    });
    return out;
  }

  bool TapControl(const std::string& name) {
    for (auto& [g, r] : VisibleControls())
      if (g->name() == name) {
        Tap({r.x + r.w / 2, r.y + r.h / 2}, Roll(1, 3));
        return true;
      }
    return false;
  }

  void KeyTap(qe::Key k, int hold) {
    Then(0, std::string("key ") + qe::KeyName(k) + " for " + std::to_string(hold),
         [=, this] { engine_->input().KeyEvent(k, true); });
    Then(hold, "", [=, this] { engine_->input().KeyEvent(k, false); });
  }

  // Chooses what the hands do next when nothing is queued.
  void Act() {
    if (queue_.empty()) Choose();
    while (!queue_.empty()) {
      Pending& p = queue_.front();
      if (p.wait > 0) {
        --p.wait;
        break;
      }
      if (!p.what.empty()) Log(p.what);
      auto fn = std::move(p.fn);
      queue_.pop_front();
      fn();
      if (failed_) return;
    }
  }

  // A press on one of the controls on screen, anywhere inside it.
  void TapAnyControl() {
    auto controls = VisibleControls();
    if (controls.empty()) return Tap(AnyPoint(), Roll(1, 4));
    auto& [g, rect] = controls[Roll(0, static_cast<int>(controls.size()) - 1)];
    Log("control \"" + g->name() + "\"");
    Tap({rect.x + RollF(0, rect.w), rect.y + RollF(0, rect.h)}, Roll(1, 4));
    Then(Roll(0, 20), "", [] {});
  }

  // Shopping: the shop or the tackle box up, and a few presses on what it shows.
  void Shop() {
    --shopping_;
    const int gui = hub_->guiState;
    if (gui == gs::ShopScreen || gui == gs::TackleBoxScreen) return TapAnyControl();
    if (!Playing()) {  // another screen is up: out of it first, by its buttons
      ++shopping_;
      if (!Leave(true)) TapAnyControl();
      return;
    }
    const int to = Chance(0.6) ? gs::ShopScreen : gs::TackleBoxScreen;
    Then(0, "open " + std::string(to == gs::ShopScreen ? "the shop" : "the tackle box"),
         [=, this] { hub_->ChangeGUIState(to); });
    Then(Roll(2, 20), "", [] {});
  }

  // A screen a player has seen enough of: one of its ways out pressed where it is drawn (the
  // hands keep trying while the screen stays; the stuck-screen check tells when none works).
  // With now, at once; with onward, the way toward the water (the title's start, a map on the
  // map screen) before any other.
  bool Leave(bool now = false, bool onward = false) {
    if (Playing()) return false;
    if (!now && (step_ - screenSince_ < leaveAfter_ || !Chance(0.8))) return false;
    // Onward mostly goes the furthest way it sees; otherwise, and when onward leads nowhere (a
    // map still locked), half the time back or closed, as a player gives up on a screen.
    std::vector<std::pair<qe::GameObject*, qe::Rect>> ways, back;
    int best = 1;
    for (auto& c : VisibleControls()) {
      const int rank = WayOut(c.first->name());
      if (rank == 0) continue;
      if (rank == 1) back.push_back(c);
      if (onward && rank > best) best = rank, ways.clear();
      if (!onward || rank == best) ways.push_back(c);
    }
    if (!back.empty() && Chance(onward ? 0.3 : 0.5)) ways = back;
    if (ways.empty()) {
      TapAnyControl();
      return true;
    }
    auto& [g, rect] = ways[Roll(0, static_cast<int>(ways.size()) - 1)];
    Log("leave by \"" + g->name() + "\"");
    Tap({rect.x + RollF(0.2f, 0.8f) * rect.w, rect.y + RollF(0.2f, 0.8f) * rect.h}, Roll(1, 3));
    Then(Roll(2, 20), "", [] {});
    return true;
  }

  // How far a control leads out of its screen: 0 not at all, 1 back or closed, 2 on toward
  // play, 3 into a map.
  static int WayOut(const std::string& name) {
    auto ends = [&](const std::string& end) {
      return name.size() >= end.size() &&
             name.compare(name.size() - end.size(), end.size(), end) == 0;
    };
    if (name.rfind("Map Button ", 0) == 0) return 3;
    if (name.rfind("Map Place ", 0) == 0 || ends("Start Button") || ends("Accept Button") ||
        ends("Resume Button") || ends("Keep Fish Button") || ends("Release Fish Button"))
      return 2;
    for (const char* e : {"Close Button", "Back Button", "Return Button", "Quit Tutorial Button",
                          "Tutorial Skip Quit Button", "Cancel Aiming Button"})
      if (ends(e)) return 1;
    return 0;
  }

  bool Playing() const { return hub_->guiState == gs::Playing || hub_->guiState == gs::Fishing; }

  void Choose() {
    if (Leave()) return;
    if (agentSteps_ > 0) return Fish();
    if (shopping_ > 0) return Shop();
    const int r = Roll(0, 999);
    if (r < 300) {  // a control on screen
      TapAnyControl();
    } else if (r < 450) {  // walk or press a key
      static constexpr qe::Key walk[] = {qe::Key::W,  qe::Key::A,    qe::Key::S,    qe::Key::D,
                                         qe::Key::Up, qe::Key::Down, qe::Key::Left, qe::Key::Right};
      if (Chance(0.7)) {
        KeyTap(walk[Roll(0, 7)], Roll(5, 120));
      } else {
        KeyTap(static_cast<qe::Key>(Roll(0, static_cast<int>(qe::Key::Count) - 1)), Roll(1, 30));
      }
    } else if (r < 520) {  // several keys at once
      const int n = Roll(2, 4);
      std::vector<qe::Key> keys;
      for (int i = 0; i < n; ++i)
        keys.push_back(static_cast<qe::Key>(Roll(0, static_cast<int>(qe::Key::Count) - 1)));
      Then(0, "keys at once", [=, this] {
        for (qe::Key k : keys) engine_->input().KeyEvent(k, true);
      });
      Then(Roll(1, 60), "", [=, this] {
        for (qe::Key k : keys) engine_->input().KeyEvent(k, false);
      });
    } else if (r < 640) {  // a stroke or a swipe
      const int f = touchFirst() ? Roll(0, 3) : (Chance(0.1) ? Roll(0, 3) : -1);
      std::vector<qe::Vec2> path{AnyPoint()};
      if (Chance(0.4)) {  // an upward swipe, the strike
        for (int i = 1; i <= 3; ++i) path.push_back(path[0] + qe::Vec2{0, 70.0f * i});
      } else {
        for (int i = 0, n = Roll(1, 12); i < n; ++i) path.push_back(AnyPoint());
      }
      Stroke(f, path, Roll(0, 3));
    } else if (r < 700) {  // several fingers: the stick and the rod at once, or a mess
      const int n = Roll(2, 4);
      Then(0, std::to_string(n) + " fingers", [] {});
      for (int f = 0; f < n; ++f) {
        const qe::Vec2 p = AnyPoint();
        Then(Roll(0, 3), "", [=, this] { Down(f, p); });
      }
      for (int i = 0, m = Roll(1, 20); i < m; ++i) {
        const int f = Roll(0, n - 1);
        const qe::Vec2 p = AnyPoint();
        Then(Roll(0, 3), "", [=, this] { Move(f, p); });
      }
      for (int f = 0; f < n; ++f) {
        const bool cancel = Chance(0.2);
        Then(Roll(0, 10), "", [=, this] {
          auto it = fingersDown_.find(f);
          if (it != fingersDown_.end()) Up(f, it->second, cancel);
        });
      }
    } else if (r < 800 && !Playing()) {  // on a screen only its buttons lead anywhere
      TapAnyControl();
    } else if (r < 760) {  // open a screen, as a scene button would ask
      const int to = kButtonScreens[Roll(0, static_cast<int>(std::size(kButtonScreens)) - 1)];
      Then(0, "screen " + std::to_string(to), [=, this] { hub_->ChangeGUIState(to); });
      Then(Roll(5, 60), "", [] {});
    } else if (r < 800) {  // travel
      const std::string to = kLevels[Roll(0, static_cast<int>(kLevels.size()) - 1)];
      Then(0, "travel to " + to, [=, this] { hub_->SwitchToLevel(to); });
      Then(Roll(5, 60), "", [] {});
    } else if (r < 805) {  // money for the shop, experience for the maps
      const int gold = Roll(0, 3000), exp = Roll(0, 60);
      Then(0, "gold " + std::to_string(gold) + ", exp " + std::to_string(exp), [=, this] {
        hub_->gold = gold;
        hub_->exp = exp;
      });
    } else if (r < 830) {  // go shopping
      Log("go shopping");
      shopping_ = Roll(3, 25);
      if (hub_->gold < 500 && Chance(0.7)) {
        const int gold = Roll(100, 999);
        Then(0, "pocket money " + std::to_string(gold), [=, this] { hub_->gold = gold; });
      }
    } else if (r < 950) {  // go fishing
      Log("go fishing");
      agentSteps_ = Roll(600, 4000);
      Fish();
    } else {  // let the world run
      Then(Roll(1, 120), "wait", [] {});
    }
  }

  // The angler on a shore facing water, with the water 0.6 ahead; false on a map without
  // water or when no such shore turned up.
  bool GoToAShore() {
    static const std::pair<qe::Key, qe::Vec2> dirs[] = {
        {qe::Key::W, {0, 1}}, {qe::Key::S, {0, -1}}, {qe::Key::A, {-1, 0}}, {qe::Key::D, {1, 0}}};
    for (int tries = 0; tries < 80; ++tries) {
      const qe::Vec2 p{RollF(0.3f, 6.1f), RollF(0.3f, 6.1f)};
      const auto& [key, d] = dirs[Roll(0, 3)];
      if (hub_->CheckIfPositionV2HasWater(p, 0.12f)) continue;
      if (!hub_->CheckIfPositionV2HasWater(p + d * 0.6f, 0.05f) ||
          !hub_->CheckIfPositionV2HasWater(p + d * 0.4f, 0.05f))
        continue;
      const qe::Key k = key;
      Then(0, "to the shore at " + std::to_string(p.x) + "," + std::to_string(p.y), [=, this] {
        hub_->transform().setPosition(qe::Vec3{p, 0});
        engine_->input().KeyEvent(k, true);
      });
      Then(1, "", [=, this] { engine_->input().KeyEvent(k, false); });
      Then(10, "", [] {});
      return true;
    }
    return false;
  }

  qe::Vec2 ScreenCentre() const {
    return {engine_->screenWidth() / 2.0f, engine_->screenHeight() / 2.0f};
  }
  // The angler's facing as a screen direction.
  qe::Vec2 Facing() const {
    switch (hub_->facingDirection) {
      case game::facingDirections::Down:
        return {0, -1};
      case game::facingDirections::Left:
        return {-1, 0};
      case game::facingDirections::Right:
        return {1, 0};
      default:
        return {0, 1};
    }
  }

  // One decision of the angler who goes fishing: what a player would do in this state.
  void Fish() {
    const int fs = hub_->fishingState, gui = hub_->guiState;
    const bool touch = touchFirst();
    auto press = [&](const char* control) {
      if (touch) {
        if (!TapControl(control)) Then(5, "", [] {});
      } else {
        KeyTap(qe::Key::Space, 1);
        Then(Roll(5, 25), "", [] {});
      }
    };
    if (gui == gs::CaughtFishScreen) {
      --agentSteps_;
      if (!TapControl(Chance(0.5) ? "Keep Fish Button" : "Release Fish Button"))
        Then(10, "", [] {});
      Then(30, "", [] {});
      return;
    }
    if (gui != gs::Playing && gui != gs::Fishing) {
      // A screen is up: out of it by its buttons, or give up.
      if (Chance(0.3)) {
        agentSteps_ = 0;
        return;
      }
      --agentSteps_;
      if (!Leave(true, true)) Then(10, "", [] {});
      return;
    }
    --agentSteps_;
    if (fs == fst::Nothing) {
      if (!GoToAShore()) {
        // No water here: off to one of the waters, or give up.
        if (Chance(0.3)) {
          agentSteps_ = 0;
          return;
        }
        const std::string to = kLevels[Roll(0, 6)];
        Then(0, "fish at " + to, [=, this] { hub_->SwitchToLevel(to); });
        Then(30, "", [] {});
        return;
      }
      press("Fishing Rod Button");
    } else if (fs == fst::WaitingToCast1) {
      // Aiming: a cast that came to nothing three times here moves on to another shore.
      if (++castsHere_ > 3 && GoToAShore()) castsHere_ = 0;
      const qe::Vec2 aim = ScreenCentre() + Facing() * RollF(100, 250);
      if (!touch) Then(0, "aim at " + Where(aim), [=, this] { Move(-1, aim); });
      press("Confirm Aim Button");
    } else if (fs == fst::WaitingToActuallyCast) {
      // Strokes along the facing, ending toward the water.
      const qe::Vec2 c = ScreenCentre(), d = Facing() * 100.0f;
      std::vector<qe::Vec2> path{c};
      for (int i = 0, n = Roll(1, 5); i < n; ++i) {
        path.push_back(c - d);
        path.push_back(c + d);
      }
      Stroke(touch ? 1 : -1, path, 1);
      Then(5, "", [] {});
    } else if (fs == fst::WaitingToBite4 && !hub_->FishOnHook) {
      castsHere_ = 0;
      if (hub_->SwipeUpToHook) {
        const qe::Vec2 a{engine_->screenWidth() / 2.0f, engine_->screenHeight() * 0.4f};
        Stroke(touch ? 1 : -1, {a, a + qe::Vec2{0, 120}, a + qe::Vec2{0, 260}}, 1);
      } else if (Chance(0.002)) {  // tired of waiting: reel the fly in
        Log("reel in");
        press("Fishing Rod Button");
      } else {
        Then(Roll(1, 4), "", [] {});
      }
    } else if (hub_->FishOnHook) {
      // Hold while the line is slack, let go when it is tight, with a wobbling hand; where the
      // press lands raises, levels or lowers the rod.
      const bool hold = hub_->tension < RollF(35, 55);
      const qe::Vec2 p{engine_->screenWidth() * 0.7f, engine_->screenHeight() * RollF(0.1f, 0.9f)};
      const int f = touch ? 2 : -1;
      const bool down = f < 0 ? mouseDown_ : fingersDown_.count(f) > 0;
      if (hold && !down) Then(0, "hold", [=, this] { Down(f, p); });
      if (!hold && down) Then(0, "let go", [=, this] { Up(f, p); });
      Then(Roll(0, 3), "", [] {});
    } else {
      Then(Roll(1, 5), "", [] {});
    }
  }

  // --- the checks ----------------------------------------------------------------------------

  void Check() {
    PlayerController& h = *hub_;
    if (!kGuiStates.count(h.guiState)) Fail("screen state " + std::to_string(h.guiState));
    if (!kFishingStates.count(h.fishingState))
      Fail("fishing state " + std::to_string(h.fishingState));
    qe::GameObject* fish = h.FishOnHook.get();
    if (fish && (fish->pendingDestroy() || !fish->GetComponent<game::LiveFish>()))
      Fail("the fish on the hook is \"" + fish->name() + "\", not a live fish");
    const bool fishOn = fish != nullptr;
    if (!std::isfinite(h.tension) || std::fabs(h.tension) > 1000)
      Fail("tension " + std::to_string(h.tension));
    if (!fishOn && !prevFishOn_ && h.tension != prevTension_ && h.tension != 50)
      Fail("tension moved from " + std::to_string(prevTension_) + " to " +
           std::to_string(h.tension) + " with no fish on");
    if (fishOn && !prevFishOn_) report_.Line("fight");
    prevFishOn_ = fishOn;
    prevTension_ = h.tension;
    if (h.gold < 0 || h.exp < 0 || h.totalGoldEverEarned < 0)
      Fail("gold " + std::to_string(h.gold) + ", experience " + std::to_string(h.exp));

    // What to look at is gathered again only when objects came, went or moved in the tree.
    if (engine_->scene().hierarchyVersion() != watchedVersion_) Gather();
    for (const qe::ObjectRef& r : objects_) {
      const qe::GameObject* g = r.get();
      if (!g) continue;
      const qe::Vec3 p = g->transform().position();
      if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z) ||
          !std::isfinite(g->transform().rotation()))
        Fail("\"" + g->name() + "\" stands at a NaN");
    }
    for (const qe::Ref<qe::Rigidbody2D>& r : bodies_)
      if (const qe::Rigidbody2D* b = r.get(); b && b->gameObject().activeInHierarchy())
        if (!Finite(b->position()) || !Finite(b->velocity()))
          Fail("the body of \"" + b->gameObject().name() + "\" holds a NaN");
    for (const qe::Ref<game::FishSpawner>& r : zones_) {
      const game::FishSpawner* z = r.get();
      if (!z || !z->gameObject().activeInHierarchy()) continue;
      const qe::GameObject& g = z->gameObject();
      int trophies = 0;
      for (const qe::ObjectRef& c : g.children())
        if (auto* f = c ? c->GetComponent<game::LiveFish>() : nullptr; f && f->isTrophy) ++trophies;
      if (trophies > 1)
        Fail("zone \"" + g.name() + "\" holds " + std::to_string(trophies) + " trophies");
      // A zone is topped up to its head-count, never past it; one already above (the tutorial
      // thins the stock of its map) only loses fish until it is below.
      int& before = zoneCounts_[&g];
      if (g.childCount() > before && g.childCount() > std::max(z->adjustedMaxFishInZone, 0))
        Fail("zone \"" + g.name() + "\" was stocked to " + std::to_string(g.childCount()) +
             " fish for a head-count of " + std::to_string(z->adjustedMaxFishInZone));
      before = g.childCount();
    }
    if (size_t n = engine_->timers().OrphanCount())
      Fail(std::to_string(n) + " timed routines outlive their owners");

    // A screen the hands cannot leave in this long, pressing its ways out, has no way out.
    if (h.guiState != screenHeld_) {
      screenHeld_ = h.guiState, screenSince_ = step_;
      leaveAfter_ = Roll(20, 300);
      if (!seenScreens_.count(h.guiState)) report_.Line("screen " + std::to_string(h.guiState));
    }
    if (h.guiState != gs::Playing && h.guiState != gs::Fishing &&
        step_ - screenSince_ > kStuckSteps)
      Fail("held on screen " + std::to_string(h.guiState) + " for " + std::to_string(kStuckSteps) +
           " steps");

    const int owned = h.owned_DryFly + h.owned_Streamer + h.owned_WetFly + h.owned_WadingBoots +
                      h.owned_FlyRodLight + h.owned_FlyRodMedium + h.owned_Flashlight +
                      h.owned_Sunglasses + h.owned_FishIDGuide + h.owned_FishingGuide +
                      h.owned_WinterCoat + h.owned_BoneBracelet;
    if (owned > prevOwned_ && step_ > firstStep_)
      report_.Line("buy " + std::to_string(owned - prevOwned_));
    if (h.tackleSelected != prevTackle_ && step_ > firstStep_) report_.Line("equip");
    prevOwned_ = owned;
    prevTackle_ = h.tackleSelected;

    CheckSave(h);
    seenScreens_.insert(h.guiState);
    if (seenMaps_.insert(h.currentLevelNumber).second)
      report_.Line("map " + std::to_string(h.currentLevelNumber));
  }

  void Gather() {
    objects_.clear();
    bodies_.clear();
    zones_.clear();
    engine_->scene().ForEachObject([&](qe::GameObject& g) {
      objects_.push_back(g.ref());
      if (auto* b = g.GetComponent<qe::Rigidbody2D>()) bodies_.push_back(qe::MakeRef(*b));
      if (auto* z = g.GetComponent<game::FishSpawner>()) zones_.push_back(qe::MakeRef(*z));
    });
    watchedVersion_ = engine_->scene().hierarchyVersion();
  }

  void CheckSave(PlayerController& h) {
    const fs::path save = o_.dir / kSaveName;
    const bool caught = h.achievements_TotalNumberOfFishCaught != prevCatches_;
    std::error_code ec;
    const auto stamp = fs::last_write_time(save, ec);
    const bool changed = !ec && (stamp != lastStamp_ || fs::file_size(save, ec) != lastSize_);
    if (changed || caught || step_ % 64 == 0) {
      if (!ec) {
        lastStamp_ = stamp;
        lastSize_ = fs::file_size(save, ec);
        game::GlobalGameInformationToSave r;
        std::string why;
        if (!game::ParseSave(qe::Platform::ReadFile(save.string()).value_or(""), r, &why))
          Fail("the save is not a whole record: " + why);
        else if (caught &&
                 r.achievements_TotalNumberOfFishCaught != h.achievements_TotalNumberOfFishCaught)
          Fail("a catch is not on disk: the save holds " +
               std::to_string(r.achievements_TotalNumberOfFishCaught) + " catches, the game " +
               std::to_string(h.achievements_TotalNumberOfFishCaught));
      } else if (caught) {
        Fail("a catch was made and there is no save");
      }
      for (const auto& e : fs::directory_iterator(o_.dir, ec)) {
        const std::string name = e.path().filename().string();
        if (name != kSaveName && name != ".lock" && name != tools::kToolFolderMark &&
            name.rfind("screenshots", 0) != 0)
          Fail("the save folder holds \"" + name + "\"");
      }
    }
    if (caught) report_.Line("catch");
    prevCatches_ = h.achievements_TotalNumberOfFishCaught;
  }

  // --- the record ----------------------------------------------------------------------------

  void Log(const std::string& what) {
    // Each line with the screen and fishing states it was done in.
    const std::string line = std::to_string(step_) + " [" +
                             (hub_ ? std::to_string(hub_->guiState) : "-") + "/" +
                             (hub_ ? std::to_string(hub_->fishingState) : "-") + "]: " + what;
    if (o_.trace) std::printf("%s\n", line.c_str());
    log_.push_back(line);
    if (log_.size() > 40) log_.pop_front();
  }

  void Fail(const std::string& what) {
    if (failed_) return;
    failed_ = true;
    std::printf("random-player: FAIL at step %ld (seed %llu): %s\n", step_,
                static_cast<unsigned long long>(o_.seed), what.c_str());
    std::printf("random-player: the last things the hands did:\n");
    for (const std::string& l : log_) std::printf("  %s\n", l.c_str());
    std::fflush(stdout);
  }

  Options o_;
  std::mt19937_64 rng_;
  int life_ = 0;
  long firstStep_ = 1;
  Reporter report_;
  std::string lastAck_;  // the save's text last told to the parent
  std::unique_ptr<qe::Engine> engine_;
  PlayerController* hub_ = nullptr;
  std::deque<Pending> queue_;
  std::deque<std::string> log_;
  bool mouseDown_ = false;
  std::map<int, qe::Vec2> fingersDown_;
  int agentSteps_ = 0;
  int castsHere_ = 0;
  int shopping_ = 0;  // presses left in the shop and the tackle box
  int screenHeld_ = -1;
  long screenSince_ = 0;
  long leaveAfter_ = 0;  // steps on a screen before the hands look for its way out
  // Steps on one screen, the hands pressing its ways out, that prove it has none (a way out
  // works in a few dozen).
  static constexpr long kStuckSteps = 600;
  long step_ = 0;
  bool failed_ = false;
  bool prevFishOn_ = false;
  float prevTension_ = 50;
  int prevCatches_ = 0;
  fs::file_time_type lastStamp_{};
  uintmax_t lastSize_ = 0;
  int prevOwned_ = 0, prevTackle_ = 0;
  double slowest_ = 0;
  std::set<int> seenScreens_, seenMaps_;
  std::map<const qe::GameObject*, int> zoneCounts_;  // each zone's fish after the last step
  std::vector<qe::ObjectRef> objects_;
  std::vector<qe::Ref<qe::Rigidbody2D>> bodies_;
  std::vector<qe::Ref<game::FishSpawner>> zones_;
  uint64_t watchedVersion_ = ~0ULL;
};

// The parent: starts each life of the game in a child, pulls the plug at seeded random steps,
// and checks the save across every restart.
class Supervisor {
 public:
  explicit Supervisor(Options o) : o_(std::move(o)), rng_(o_.seed ^ 0x5deece66dULL) {}

  int Run() {
    const auto began = std::chrono::steady_clock::now();
    long step = 1;
    for (int life = 0; step <= o_.steps && !failed_; ++life) {
      const Life l = RunLife(life, step);
      step = l.nextStep;
      if (failed_) break;
      AfterLife(l);
      if (l.finished) break;
      if (o_.progress > 0 && step / o_.progress != lastProgress_) {
        lastProgress_ = step / o_.progress;
        const double secs =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        std::fprintf(stderr,
                     "random-player: seed %llu, step %ld of %ld, %.0f s, %d kills, %d quits, "
                     "%d fights, %d catches\n",
                     static_cast<unsigned long long>(o_.seed), step - 1, o_.steps, secs, kills_,
                     quits_, fights_, catches_);
      }
    }
    stepsRun_ = std::min(step - 1, o_.steps);
    if (!failed_ && stepsRun_ <= 0) Fail("no step ran");
    const double secs =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::printf(
        "random-player: seed %llu, %s %dx%d: %ld steps in %.0f s, slowest step %.1f ms (%ld), "
        "%d lives: %d plugs pulled (%d while starting), %d quits; %d saves told, after each kill "
        "the disk held the last one told %d times, one that landed in the kill's step %d times; "
        "%d fights, %d catches, %d buys, %d flies tied on, %zu screens, %zu maps seen; %s\n",
        static_cast<unsigned long long>(o_.seed),
        o_.platform == qe::PlatformKind::Phone ? "phone" : "desktop", o_.width, o_.height,
        stepsRun_, secs, slowest_, slowestStep_, lives_, kills_, startKills_, quits_, acks_,
        killedAtAck_, killedPastAck_, fights_, catches_, buys_, equips_, screens_.size(),
        maps_.size(), failed_ ? "FAILED" : "every check held");
    return failed_ ? 1 : 0;
  }

 private:
  struct Life {
    long nextStep = 1;
    bool killed = false, quit = false, finished = false;
  };

  int Roll(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

  Life RunLife(int life, long firstStep) {
    Life l;
    l.nextStep = firstStep;
    ++lives_;
    // One plug in ten is pulled while the game is still starting; the rest after a seeded
    // number of steps, some lives long enough for the stuck-screen check.
    const bool whileStarting = life > 0 && Roll(0, 9) == 0;
    const long killAt = firstStep + Roll(200, 3000);
    const int startDelayMs = Roll(0, 400);
    const int inStepUs = Roll(0, 3000);
    int fds[2];
    if (::pipe(fds) != 0) return Fail("pipe: " + std::string(std::strerror(errno))), l;
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) return Fail("fork: " + std::string(std::strerror(errno))), l;
    if (child == 0) {
      ::close(fds[0]);
      // Line by line: a killed child's buffered trace would be lost with it.
      std::setvbuf(stdout, nullptr, _IOLBF, 0);
      int status = RandomPlayer(o_, life, firstStep, fds[1]).RunLife();
      std::fflush(nullptr);
      ::_exit(status);
    }
    ::close(fds[1]);
    const auto forked = std::chrono::steady_clock::now();
    bool killed = false, loaded = false, ended = false;
    std::string buf;
    std::string line;
    auto pull = [&] {
      if (killed) return;
      ::kill(child, SIGKILL);
      killed = true;
    };
    // Silence this long means the game hangs where no step bound sees it (in its start-up).
    const int silenceMs = static_cast<int>(o_.maxStepMs) * 4 + 60000;
    for (;;) {
      int timeout = silenceMs;
      if (whileStarting && !killed) {
        const auto gone = std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::steady_clock::now() - forked)
                              .count();
        timeout = std::max<int>(0, startDelayMs - static_cast<int>(gone));
      }
      pollfd p{fds[0], POLLIN, 0};
      const int ready = ::poll(&p, 1, timeout);
      if (ready < 0 && errno == EINTR) continue;
      if (ready == 0) {
        if (whileStarting && !killed) {
          pull();
          continue;
        }
        pull();
        Fail("the game said nothing for " + std::to_string(silenceMs / 1000) + " s");
        break;
      }
      char chunk[8192];
      const ssize_t n = ::read(fds[0], chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      buf.append(chunk, static_cast<size_t>(n));
      // Whole messages only: a kill can cut the last one short.
      for (;;) {
        const size_t nl = buf.find('\n');
        if (nl == std::string::npos) break;
        line = buf.substr(0, nl);
        size_t used = nl + 1;
        std::string record;
        const bool withRecord = line.rfind("saved ", 0) == 0 || line.rfind("loaded ", 0) == 0;
        if (withRecord) {
          const size_t len = std::strtoul(line.c_str() + line.find(' ') + 1, nullptr, 10);
          if (buf.size() < used + len) break;
          record = buf.substr(used, len);
          used += len;
        }
        buf.erase(0, used);
        const std::string word = line.substr(0, line.find(' '));
        const std::string arg =
            line.find(' ') == std::string::npos ? "" : line.substr(line.find(' ') + 1);
        if (word == "step") {
          l.nextStep = std::atol(arg.c_str()) + 1;
          if (!whileStarting && l.nextStep - 1 >= killAt && !killed) {
            ::usleep(static_cast<useconds_t>(inStepUs));
            pull();
          }
        } else if (word == "loaded") {
          loaded = true;
          CheckLoaded(record);
        } else if (word == "saved") {
          ++acks_;
          ack_ = record;
        } else if (word == "deleted") {
          ack_.clear();
        } else if (word == "quit") {
          ended = l.quit = true;
          l.nextStep = std::atol(arg.c_str());
        } else if (word == "done") {
          ended = l.finished = true;
        } else if (word == "fight") {
          ++fights_;
        } else if (word == "catch") {
          ++catches_;
        } else if (word == "buy") {
          buys_ += std::atoi(arg.c_str());
        } else if (word == "equip") {
          ++equips_;
        } else if (word == "screen") {
          screens_.insert(std::atoi(arg.c_str()));
        } else if (word == "map") {
          maps_.insert(std::atoi(arg.c_str()));
        } else if (word == "slow") {
          const double ms = std::atof(arg.c_str());
          if (ms > slowest_) slowest_ = ms, slowestStep_ = std::atol(arg.c_str() + arg.find(' '));
        }
      }
    }
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (failed_) return l;
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL && killed) {
      l.killed = true;
      ++kills_;
      if (!loaded) ++startKills_;
    } else if (WIFEXITED(status) && WEXITSTATUS(status) == 1) {
      failed_ = true;  // the child told what
    } else if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && ended) {
      if (l.quit) ++quits_;
    } else if (WIFSIGNALED(status)) {
      Fail("the game died of signal " + std::to_string(WTERMSIG(status)) + " (" +
           strsignal(WTERMSIG(status)) + ") before step " + std::to_string(l.nextStep));
    } else {
      Fail("the game ended with status " + std::to_string(WEXITSTATUS(status)) + " before step " +
           std::to_string(l.nextStep));
    }
    return l;
  }

  // After a life: the file on disk is whole, is the last record the game told, or (after a
  // kill) one that landed in the step the kill cut short and is not behind the last told.
  void AfterLife(const Life& l) {
    const fs::path save = o_.dir / kSaveName;
    const std::string how = l.killed ? "after a kill" : l.quit ? "after a quit" : "at the end";
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(o_.dir, ec)) {
      const std::string name = e.path().filename().string();
      const bool temporary = name.rfind(kSaveName + ".tmp-", 0) == 0;
      if (name != kSaveName && name != ".lock" && name != tools::kToolFolderMark &&
          name.rfind("screenshots", 0) != 0 && !(temporary && l.killed))
        return Fail(how + ", the save folder holds \"" + name + "\"");
    }
    expected_.reset();
    const std::optional<std::string> text = qe::Platform::ReadFile(save.string());
    if (!text || text->empty()) {
      if (!ack_.empty()) Fail(how + ", the save is gone; the game had told it saved " + ack_);
      return;
    }
    game::GlobalGameInformationToSave d;
    std::string why;
    if (!game::ParseSave(*text, d, &why)) return Fail(how + ", the save is not whole: " + why);
    if (*text == ack_) {
      if (l.killed) ++killedAtAck_;
    } else if (!l.killed) {
      return Fail(how + ", the save on disk is not the last one the game told:\n  disk " + *text +
                  "\n  told " + ack_);
    } else if (!ack_.empty()) {
      game::GlobalGameInformationToSave a;
      game::ParseSave(ack_, a, &why);
      if (d.achievements_TotalNumberOfFishCaught < a.achievements_TotalNumberOfFishCaught ||
          d.totalGoldEverEarned < a.totalGoldEverEarned)
        return Fail(how + ", the save went back behind the last one told:\n  disk " + *text +
                    "\n  told " + ack_);
      ++killedPastAck_;
    } else {
      ++killedPastAck_;
    }
    expected_ = d;
    ack_ = *text;  // the next life starts from this
  }

  // The next life starts with the progress the file held.
  void CheckLoaded(const std::string& record) {
    game::GlobalGameInformationToSave got;
    std::string why;
    if (!game::ParseSave(record, got, &why)) return Fail("the loaded record is not whole: " + why);
    const game::GlobalGameInformationToSave want =
        expected_.value_or(game::GlobalGameInformationToSave{});
    const auto w = Progress(want), g = Progress(got);
    std::string diff;
    for (size_t i = 0; i < w.size(); ++i)
      if (w[i] != g[i])
        diff += " " + w[i].first + " " + std::to_string(g[i].second) + " (saved " +
                std::to_string(w[i].second) + ")";
    if (!diff.empty())
      Fail("life " + std::to_string(lives_) +
           " started with other progress than its save held:" + diff);
  }

  void Fail(const std::string& what) {
    if (failed_) return;
    failed_ = true;
    std::printf("random-player: FAIL (seed %llu, life %d): %s\n",
                static_cast<unsigned long long>(o_.seed), lives_, what.c_str());
    std::fflush(stdout);
  }

  Options o_;
  std::mt19937_64 rng_;
  bool failed_ = false;
  std::string ack_;  // the last record the game told landed
  std::optional<game::GlobalGameInformationToSave> expected_;  // what the next life must load
  long stepsRun_ = 0, slowestStep_ = 0, lastProgress_ = 0;
  double slowest_ = 0;
  int lives_ = 0, kills_ = 0, startKills_ = 0, quits_ = 0, acks_ = 0, killedAtAck_ = 0,
      killedPastAck_ = 0, fights_ = 0, catches_ = 0, buys_ = 0, equips_ = 0;
  std::set<int> screens_, maps_;
};

}  // namespace

int main(int argc, char** argv) {
  Options o;
  o.dir = fs::temp_directory_path() / ("quillmere-random-player-" + std::to_string(::getpid()));
  std::string platform = "desktop", screen;
  CLI::App app{"Seeded random hands on the whole game, its invariants checked every step.",
               "random-player"};
  app.add_option("--steps", o.steps, "steps to play, 1 or more")
      ->check(tools::WholeNumber(1, 1000000000));
  app.add_option("--seed", o.seed, "the seed of the hands and the kills")
      ->check(tools::WholeNumber(0, 999999999999999999));
  app.add_option("--platform", platform, "desktop or phone")
      ->check(CLI::IsMember({"desktop", "phone"}));
  app.add_option("--screen", screen, "the screen's size, WxH")
      ->check(CLI::Validator(
          [](std::string& v) -> std::string {
            int w = 0, h = 0;
            char end = 0;
            if (std::sscanf(v.c_str(), "%dx%d%c", &w, &h, &end) != 2 || w < 64 || h < 64 ||
                w > 8192 || h > 8192)
              return "the screen is WxH, each from 64 to 8192 (got '" + v + "')";
            return {};
          },
          "WxH"));
  app.add_option("--assets", o.assets, "the game's assets folder")->check(CLI::ExistingDirectory);
  app.add_option("--dir", o.dir, "a new or empty scratch folder (emptied and deleted)");
  app.add_option("--max-step-ms", o.maxStepMs, "the slowest step that is not a hang")
      ->check(CLI::Range(1.0, 3600000.0));
  app.add_option("--progress", o.progress, "steps between progress lines")
      ->check(tools::WholeNumber(1, 1000000000));
  app.add_flag("--trace", o.trace, "print every thing the hands do");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e) == 0 ? 0 : 2;
  }
  o.platform = platform == "phone" ? qe::PlatformKind::Phone : qe::PlatformKind::Desktop;
  if (!screen.empty()) std::sscanf(screen.c_str(), "%dx%d", &o.width, &o.height);
  tools::ToolFolder folder;
  if (std::string why; !folder.Claim(o.dir, "random-player", &why)) {
    std::fprintf(stderr, "random-player: %s\n", why.c_str());
    return 2;
  }
  const int status = Supervisor(o).Run();
  folder.Release();
  return status;
}
