// Proves the save file under abuse: the real game saves in a loop while it is killed at random
// moments, while its disk is full and while its folder turns read-only.
//
//   save-kill [--assets DIR] [--dir DIR] [--kills N] [--seed S] [--no-mounts]
//
// --dir names a scratch folder the tool empties and deletes: it must be new, empty or one a
// test tool marked as its own, never a real save folder.
//
// The game is built headless once; every round forks it, the child starts over from the save
// as the game does (the game's own loader), then changes progress and saves, again and again,
// until the parent kills it with SIGKILL after a seeded random wait. After each kill every file
// in the folder is checked: the save exists once one has landed, reads as a whole record with
// the game's own reader, its counter never goes back, nothing was kept aside as damaged, and no
// temporary outlives the start after the one that left it. Over the rounds the counter must
// have moved on: kills that only ever found the first save prove nothing.
//
// Then, as root on a small tmpfs of its own (skipped with a word otherwise): the disk filled
// until writes fail, and the folder remounted read-only (chmod when not root): the old save must
// stay byte for byte, the game must keep running, and saving must resume once space or rights
// are back. Without those (--no-mounts, or no rights to mount) it says what it left untested,
// and a plain save read back by a second game still shows that saving works. Exit status 0
// when every check held.
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "../common/ToolFolder.h"
#include "../common/WholeNumber.h"
#include "engine/Engine.h"
#include "engine/platform/Platform.h"
#include "game/core/GameSetup.h"
#include "game/core/PlayerController.h"
#include "game/save/SaveFile.h"

namespace fs = std::filesystem;

namespace {

int failures = 0;
std::vector<std::string> firstFailures;  // told at the end: stderr is quiet in places

void Fail(const std::string& what) {
  if (++failures <= 20) firstFailures.push_back(what);
}

const std::string kSaveName = "GlobalGameInformation_0.json";

// One save of changed progress: the counter (fish caught) goes up by one, and gold, experience
// and a trophy record follow it, so a record made of two saves would show.
void ChangeAndSave(game::PlayerController& hub) {
  const int n = game::SaturatingAdd(hub.achievements_TotalNumberOfFishCaught, 1);
  hub.achievements_TotalNumberOfFishCaught = n;
  hub.totalGoldEverEarned = n;
  hub.gold = n % 100000;
  hub.exp = game::SaturatingAdd(hub.exp, 7);
  hub.RainbowTrout_BiggestRecordedFishLb = n % 30;
  hub.RainbowTrout_BiggestRecordedFishOz = n % 16;
  hub.RainbowTrout_BiggestRecordedLocationCaught = 1 + n % 5;
  hub.DoSaveGlobalGameInformation("0");
}

// True when the last save landed: the file holds exactly the record the hub saved.
bool Landed(game::PlayerController& hub, const std::string& path) {
  return qe::Platform::ReadFile(path) == game::SaveToJson(hub.GlobalGameInformationToSave1);
}

// The child's life: start over from the save, tell the parent, then save until killed.
[[noreturn]] void SaveForever(qe::Engine& engine, game::PlayerController& hub, int readyFd) {
  hub.DoLoadGlobalGameInformation("0");
  const char byte = 1;
  if (::write(readyFd, &byte, 1) != 1) ::_exit(3);
  for (unsigned i = 0;; ++i) {
    ChangeAndSave(hub);
    if (i % 8 == 0) engine.StepOnce();
  }
}

struct FolderState {
  bool saveExists = false;
  bool whole = false;
  int counter = -1;
  std::string text;
  std::vector<std::pair<std::string, pid_t>> temporaries;  // name, writer's pid
  std::vector<std::string> others;                         // kept-aside copies, strays
};

FolderState Look(const fs::path& dir) {
  FolderState s;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) {
    const std::string name = e.path().filename().string();
    if (e.is_directory()) continue;  // the full disk's filler, a second game's folder
    if (name == ".lock") continue;   // the game's lock on its folder
    if (name == tools::kToolFolderMark) continue;
    if (name == kSaveName) {
      s.saveExists = true;
      s.text = qe::Platform::ReadFile(e.path().string()).value_or("");
      game::GlobalGameInformationToSave r;
      std::string why;
      s.whole = game::ParseSave(s.text, r, &why);
      if (s.whole) s.counter = r.achievements_TotalNumberOfFishCaught;
      if (s.whole && r.totalGoldEverEarned != s.counter) s.whole = false;  // parts of two saves
    } else if (name.rfind(kSaveName + ".tmp-", 0) == 0) {
      s.temporaries.emplace_back(name, std::atoi(name.c_str() + kSaveName.size() + 5));
    } else {
      s.others.push_back(name);
    }
  }
  return s;
}

// The kills: rounds of start, save, SIGKILL, check. With mustAdvance the save's counter must
// have moved past where it was before the first round.
void Kills(qe::Engine& engine, game::PlayerController& hub, const fs::path& dir, int kills,
           uint64_t seed, const std::string& label, bool mustAdvance) {
  std::mt19937_64 rng(seed);
  const FolderState first = Look(dir);
  bool seen = false;
  int last = first.whole ? first.counter : -1;
  const int startCounter = last;
  int filesChecked = 0, earlyKills = 0, advanced = 0, leftovers = 0, rounds = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int k = 0; k < kills; ++k) {
    int fds[2];
    if (::pipe(fds) != 0) return Fail("pipe");
    const pid_t child = ::fork();
    if (child < 0) return Fail("fork");
    if (child == 0) {
      ::close(fds[0]);
      SaveForever(engine, hub, fds[1]);
    }
    ::close(fds[1]);
    // One kill in eight lands while the child is still starting; the rest while it saves.
    const bool early = std::uniform_int_distribution<int>(0, 7)(rng) == 0;
    bool ready = false;
    if (early) {
      ::usleep(std::uniform_int_distribution<int>(0, 300)(rng));
      ++earlyKills;
    } else {
      pollfd p{fds[0], POLLIN, 0};
      char byte;
      ready = ::poll(&p, 1, 30000) == 1 && ::read(fds[0], &byte, 1) == 1;
      if (!ready) Fail("round " + std::to_string(k) + ": the game did not start");
      ::usleep(std::uniform_int_distribution<int>(0, 20000)(rng));
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(fds[0]);
    ++rounds;
    if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL)
      Fail("round " + std::to_string(k) + ": the game ended by itself (status " +
           std::to_string(status) + ")");

    const FolderState s = Look(dir);
    filesChecked += static_cast<int>(s.saveExists) + static_cast<int>(s.temporaries.size()) +
                    static_cast<int>(s.others.size());
    const std::string at = "after kill " + std::to_string(k) + ": ";
    if (seen && !s.saveExists) Fail(at + "the save is gone");
    if (s.saveExists && !s.whole) Fail(at + "the save is not a whole record: " + s.text);
    if (s.whole) {
      if (s.counter < last)
        Fail(at + "the counter went back from " + std::to_string(last) + " to " +
             std::to_string(s.counter));
      if (s.counter > last) ++advanced;
      last = std::max(last, s.counter);
      seen = true;
    }
    for (const std::string& o : s.others) Fail(at + "a stray file: " + o);
    // A start that got as far as loading clears what earlier, killed writers left behind.
    for (const auto& [name, pid] : s.temporaries) {
      if (pid == child) {
        ++leftovers;
      } else if (ready) {
        Fail(at + "an old temporary outlived a start: " + name);
      }
    }
  }
  const double secs =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf(
      "save-kill: %s: %d kills (%d while starting) in %.1f s; %d files checked; the save "
      "advanced after %d kills, from counter %d to %d; %d temporaries left by the kill just "
      "made, each cleared at the next start\n",
      label.c_str(), rounds, earlyKills, secs, filesChecked, advanced, startCounter, last,
      leftovers);
  if (rounds == 0) Fail(label + ": no kill round ran");
  if (mustAdvance && last <= startCounter)
    Fail(label + ": the save never advanced over " + std::to_string(rounds) +
         " kills (its counter stayed at " + std::to_string(last) + ")");
}

// One plain save read back by a second game on the same folder: saving works at all.
void PlainRoundTrip(const qe::EngineConfig& config, game::PlayerController& hub) {
  ChangeAndSave(hub);
  const game::GlobalGameInformationToSave want = hub.GlobalGameInformationToSave1;
  qe::Engine second(config);
  std::string error;
  if (!second.Open(&error) || !game::BuildGame(second, &error))
    return Fail("plain save: the second game did not start: " + error);
  game::PlayerController* h = game::FindHubComponent(second);
  if (!h) return Fail("plain save: the second game has no hub");
  game::GlobalGameInformationToSave got;
#define QUILLMERE_COPY(type, name, init) got.name = h->name;
  QUILLMERE_SAVE_FIELDS(QUILLMERE_COPY)
#undef QUILLMERE_COPY
  // The hatch's length is rolled afresh at every start; everything else comes back as saved.
  got.lengthOfMayFlyInMinutes = want.lengthOfMayFlyInMinutes;
  std::string diff;
#define QUILLMERE_DIFF(type, name, init)                                             \
  if (got.name != want.name)                                                         \
    diff += std::string(" ") + #name + " " + std::to_string(got.name) + " (saved " + \
            std::to_string(want.name) + ")";
  QUILLMERE_SAVE_FIELDS(QUILLMERE_DIFF)
#undef QUILLMERE_DIFF
  if (!diff.empty()) return Fail("plain save: a second game read back other values:" + diff);
  std::printf("save-kill: plain save: a second game read back the record saved (counter %d)\n",
              want.achievements_TotalNumberOfFishCaught);
}

// Saves n times with the engine running between them; how many landed.
int SaveRun(qe::Engine& engine, game::PlayerController& hub, const fs::path& dir, int n) {
  int landed = 0;
  for (int i = 0; i < n; ++i) {
    ChangeAndSave(hub);
    landed += Landed(hub, (dir / kSaveName).string());
    engine.StepOnce();
  }
  return landed;
}

// Quiets the game's word about each failed save while a scenario makes hundreds of them.
struct QuietStderr {
  int saved = ::dup(2);
  QuietStderr() {
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 2);
    ::close(null);
  }
  ~QuietStderr() {
    ::dup2(saved, 2);
    ::close(saved);
  }
};

// While saving cannot work: the old file stays byte for byte, the game runs on (it steps and
// keeps its progress), no temporary stays behind; afterwards saving resumes.
void CannotSave(qe::Engine& engine, game::PlayerController& hub, const fs::path& dir,
                const std::string& what, const std::function<void()>& block,
                const std::function<void()>& unblock) {
  hub.DoLoadGlobalGameInformation("0");
  if (SaveRun(engine, hub, dir, 5) != 5) return Fail(what + ": saving did not work beforehand");
  const std::string before = qe::Platform::ReadFile((dir / kSaveName).string()).value_or("");
  block();
  int landed;
  {
    QuietStderr quiet;
    landed = SaveRun(engine, hub, dir, 200);
  }
  const int counterWhileBlocked = hub.achievements_TotalNumberOfFishCaught;
  FolderState s = Look(dir);
  if (landed != 0) Fail(what + ": " + std::to_string(landed) + " saves landed");
  if (s.text != before) Fail(what + ": the old save changed");
  if (!s.whole) Fail(what + ": the old save is not whole");
  if (!s.temporaries.empty()) Fail(what + ": a temporary stayed: " + s.temporaries[0].first);
  unblock();
  const int after = SaveRun(engine, hub, dir, 5);
  s = Look(dir);
  if (after != 5) Fail(what + ": saving did not resume");
  if (s.counter != counterWhileBlocked + 5) Fail(what + ": the progress made meanwhile is lost");
  std::printf(
      "save-kill: %s: %d of 200 saves refused, the old save kept byte for byte and whole, "
      "the game ran on (counter %d); %d of 5 saves landed once it was over\n",
      what.c_str(), 200 - landed, counterWhileBlocked, after);
}

// A small tmpfs on dir, in a mount space of this process's own, so it goes with the process
// even if the process dies.
bool MountSmallDisk(const fs::path& dir) {
  return ::unshare(CLONE_NEWNS) == 0 &&
         ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
         ::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=256k,mode=0755") == 0;
}

void Mounted(qe::Engine& engine, game::PlayerController& hub, const fs::path& dir) {
  const bool root = ::geteuid() == 0;
  bool mounted = false;
  if (!root) {
    std::printf(
        "save-kill: NOT TESTED: the full disk and kills on it (not root: they need a tmpfs of "
        "their own)\n");
  } else if (!MountSmallDisk(dir)) {
    std::printf(
        "save-kill: NOT TESTED: the full disk, kills on it and the read-only folder (cannot "
        "mount a tmpfs: %s; root writes through any mode)\n",
        std::strerror(errno));
  } else {
    mounted = true;
  }
  if (mounted) {
    fs::create_directories(dir / "filler");
    const fs::path filler = dir / "filler" / "filler";
    auto fill = [&] {
      const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const std::string block(4096, 'x');
      while (::write(fd, block.data(), block.size()) > 0) {
      }
      while (::write(fd, block.data(), 1) > 0) {  // the last bytes of the last page
      }
      ::close(fd);
    };
    CannotSave(engine, hub, dir, "disk full", fill, [&] { fs::remove(filler); });
    // The same with kills: a full disk must not cost the save either.
    fill();
    const std::string before = Look(dir).text;
    {
      QuietStderr quiet;
      Kills(engine, hub, dir, 20, 99, "disk full", false);
    }
    if (Look(dir).text != before) Fail("disk full: a killed save changed the old one");
    fs::remove(filler);
    CannotSave(
        engine, hub, dir, "read-only folder (remounted)",
        [&] {
          if (::mount("tmpfs", dir.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=256k") != 0)
            Fail(std::string("remount read-only: ") + std::strerror(errno));
        },
        [&] {
          if (::mount("tmpfs", dir.c_str(), "tmpfs", MS_REMOUNT, "size=256k") != 0)
            Fail(std::string("remount read-write: ") + std::strerror(errno));
        });
    ::umount(dir.c_str());
  }
  if (!root) {
    CannotSave(
        engine, hub, dir, "read-only folder (chmod)",
        [&] { fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec); },
        [&] { fs::permissions(dir, fs::perms::owner_all); });
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string assets = QUILLMERE_ASSETS;
  fs::path dir = fs::temp_directory_path() / ("quillmere-save-kill-" + std::to_string(::getpid()));
  int kills = 1000;
  uint64_t seed = 1;
  bool noMounts = false;
  CLI::App app{"The save under kills, a full disk and a read-only folder.", "save-kill"};
  app.add_option("--assets", assets, "the game's assets folder")->check(CLI::ExistingDirectory);
  app.add_option("--dir", dir, "a new or empty scratch folder (emptied and deleted)");
  app.add_option("--kills", kills, "kill rounds, 1 or more")->check(tools::WholeNumber(1, 1000000));
  app.add_option("--seed", seed, "the seed of the kill moments")
      ->check(tools::WholeNumber(0, 999999999999999999));
  app.add_flag("--no-mounts", noMounts, "leave out the full disk and the read-only folder");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e) == 0 ? 0 : 2;
  }
  tools::ToolFolder folder;
  if (std::string why; !folder.Claim(dir, "save-kill", &why)) {
    std::fprintf(stderr, "save-kill: %s\n", why.c_str());
    return 2;
  }

  qe::EngineConfig c;
  c.headless = true;
  c.seed = seed;
  c.assetRoot = assets;
  c.dataDir = dir.string() + "/";
  qe::Engine engine(c);
  std::string error;
  if (!game::BuildGame(engine, &error)) {
    std::fprintf(stderr, "save-kill: %s\n", error.c_str());
    return 1;
  }
  game::PlayerController* hub = game::FindHubComponent(engine);
  if (!hub) return 1;
  hub->agreedToPrivacyPolicyAndTermsOfService = true;

  Kills(engine, *hub, dir, kills, seed, "saving", true);
  PlainRoundTrip(c, *hub);
  if (noMounts) {
    std::printf(
        "save-kill: NOT TESTED (--no-mounts): the full disk, kills on it and the read-only "
        "folder\n");
  } else {
    const fs::path sub = dir / "small";
    fs::create_directories(sub);
    qe::EngineConfig c2 = c;  // a second game whose save lives on the small disk
    c2.dataDir = sub.string() + "/";
    qe::Engine small(c2);
    if (!game::BuildGame(small, &error)) {
      std::fprintf(stderr, "save-kill: %s\n", error.c_str());
      return 1;
    }
    game::PlayerController* smallHub = game::FindHubComponent(small);
    if (!smallHub) return 1;
    Mounted(small, *smallHub, sub);
  }
  folder.Release();
  for (const std::string& f : firstFailures) std::printf("save-kill: FAIL: %s\n", f.c_str());
  if (failures) std::printf("save-kill: %d checks FAILED\n", failures);
  return failures ? 1 : 0;
}
