// A damaged install says so: a map file missing from the game's files, a script that cannot be
// read, and the notice a player who started the game from the desktop is shown.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "game/core/GameSetup.h"
#include "game/core/StartupError.h"

namespace {

namespace fs = std::filesystem;

const fs::path kAssets = fs::path(QUILLMERE_TEST_DATA) / "../../assets";

// A copy of the game's assets made of links, in a folder of its own, with the map files
// changed as a test asks: a file named in `missing` is left out, one in `emptied` holds no
// objects.
struct AssetCopy {
  fs::path root;
  AssetCopy(const std::string& name, const std::vector<std::string>& missing,
            const std::vector<std::string>& emptied = {}) {
    root =
        fs::temp_directory_path() / ("quillmere-assets-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "maps");
    for (const auto& e : fs::directory_iterator(kAssets))
      if (e.path().filename() != "maps")
        fs::create_symlink(fs::absolute(e.path()), root / e.path().filename());
    for (const auto& e : fs::directory_iterator(kAssets / "maps")) {
      const std::string file = "maps/" + e.path().filename().string();
      if (std::find(missing.begin(), missing.end(), file) != missing.end()) continue;
      if (std::find(emptied.begin(), emptied.end(), file) != emptied.end())
        std::ofstream(root / file) << "{\"objects\": []}\n";
      else
        fs::create_symlink(fs::absolute(e.path()), root / file);
    }
  }
  ~AssetCopy() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

std::string BuildError(const fs::path& assetRoot) {
  qe::EngineConfig c;
  c.headless = true;
  c.seed = 3;
  c.assetRoot = assetRoot.string();
  qe::Engine engine(c);
  std::string error;
  EXPECT_FALSE(game::BuildGame(engine, &error)) << assetRoot;
  return error;
}

struct BinaryRun {
  int status = -1;
  std::string output;
};

// `as` goes before the binary (setpriv, to run it as another user).
BinaryRun RunGame(const std::string& args, const std::string& as = "") {
  const fs::path data =
      fs::temp_directory_path() / ("quillmere-install-" + std::to_string(::getpid()));
  std::string cmd =
      as + std::string(QUILLMERE_BINARY) + " --data-dir " + data.string() + " " + args + " 2>&1";
  BinaryRun r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.output.append(buf.data(), n);
  const int raw = pclose(p);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::error_code ec;
  fs::remove_all(data, ec);
  return r;
}

// Listing the folder skipped a missing map: the game started, and travelling there left the
// player on the title with map number 0.
TEST(DamagedInstall, AMissingMapFileStopsStartUpNamingIt) {
  struct Case {
    const char* file;
    bool emptied;  // present, but without the map in it
    const char* message;
  };
  const Case cases[] = {
      {"maps/forest_pond.json", false, "maps/forest_pond.json: map file missing"},
      {"maps/cave_rocky_canyon.json", false, "maps/cave_rocky_canyon.json: map file missing"},
      {"maps/pine_creek.json", true, "maps/pine_creek.json: no object named \"Pine Creek Level\""},
  };
  for (const Case& c : cases) {
    AssetCopy copy(c.emptied ? "emptied" : "missing",
                   c.emptied ? std::vector<std::string>{} : std::vector<std::string>{c.file},
                   c.emptied ? std::vector<std::string>{c.file} : std::vector<std::string>{});
    const std::string error = BuildError(copy.root);
    EXPECT_NE(error.find(c.message), std::string::npos) << c.file << " -> " << error;
  }

  // The binary: exit status 1 with the file's name, in a headless run no box to wait on.
  AssetCopy copy("binary", {"maps/alpine_lake.json"});
  const BinaryRun r = RunGame("--headless --assets " + copy.root.string());
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_NE(r.output.find("maps/alpine_lake.json: map file missing"), std::string::npos)
      << r.output;
}

// A folder given as the script opened, read as nothing and passed: status 0, nothing done.
TEST(DamagedInstall, AScriptThatCannotBeReadIsABadOption) {
  const fs::path dir =
      fs::temp_directory_path() / ("quillmere-script-dir-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  struct Case {
    std::string args;
    std::string message;
  };
  const Case cases[] = {
      {"--headless --script " + dir.string(), "it is a folder, not a file"},
      {"--script " + dir.string(), "it is a folder, not a file"},  // before any window opens
      {"--headless --script " + (dir / "none.txt").string(), "no such file"},
  };
  for (const Case& c : cases) {
    const BinaryRun r = RunGame(c.args);
    EXPECT_EQ(r.status, 2) << c.args << " -> " << r.output;
    EXPECT_NE(r.output.find("quillmere: cannot read script "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << " -> " << r.output;
  }

  // A file the player may not read: as root, run as nobody, since root reads any file.
  const fs::path secret = dir / "secret.txt";
  std::ofstream(secret) << "step\n";
  fs::permissions(secret, fs::perms::none);
  const std::string as =
      ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
  const BinaryRun r = RunGame("--headless --script " + secret.string(), as);
  EXPECT_EQ(r.status, 2) << r.output;
  EXPECT_NE(r.output.find("cannot read script " + secret.string() + ": Permission denied"),
            std::string::npos)
      << r.output;
  fs::remove_all(dir);
}

// A player who starts the game from the desktop sees no standard error: a windowed run shows
// a box, in Chinese, with the English detail under it; standard error keeps the English line.
TEST(DamagedInstall, AFatalErrorInAWindowIsShownInABox) {
  const std::string detail = "/opt/quillmere/assets/maps/forest_pond.json: map file missing";
  struct Case {
    game::StartupFault fault;
    bool windowed;
    const char* line;  // the box's first line; null: no box
  };
  const Case cases[] = {
      {game::StartupFault::Content, true, "游戏无法启动：游戏文件缺失或损坏。请重新安装游戏。"},
      {game::StartupFault::Running, true, "游戏无法继续：游戏文件缺失或损坏。请重新安装游戏。"},
      {game::StartupFault::Window, true, "游戏无法启动：无法打开游戏窗口。"},
      {game::StartupFault::Content, false, nullptr},
  };
  for (const Case& c : cases) {
    std::ostringstream err;
    std::vector<game::ErrorNotice> shown;
    const int status = game::ReportStartupError(
        c.fault, detail, c.windowed, err, [&](const game::ErrorNotice& n) { shown.push_back(n); });
    EXPECT_EQ(status, 1);
    EXPECT_EQ(err.str(), "quillmere: " + detail + "\n");
    if (!c.line) {
      EXPECT_TRUE(shown.empty()) << "a headless run waits on no box";
      continue;
    }
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Quillmere");
    EXPECT_EQ(shown[0].text, std::string(c.line) + "\n\nquillmere: " + detail);
  }
}

}  // namespace
