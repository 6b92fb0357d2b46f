// Platform services, the random source and the input state.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <iterator>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/Engine.h"

namespace {

namespace fs = std::filesystem;

// Builds an empty folder under the system's temporary directory and returns its path. The process
// id in the name keeps test processes running side by side apart. Within one process the same name
// gives the same path, so a second call with that name would wipe what the first caller put there;
// the tests here pass different names.
fs::path TempDir(const char* name) {
  fs::path d = fs::temp_directory_path() /
               (std::string("quillmere-") + name + "-" + std::to_string(::getpid()));
  // Leftovers of an earlier process that had the same id would upset tests that count files.
  // Removing a path that does not exist is no error.
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

TEST(Platform, WholeFileAccessAndAFailedWriteKeepsTheOldFile) {
  fs::path d = TempDir("files");
  std::string path = (d / "GlobalGameInformation_0.json").string();
  std::string err;
  ASSERT_TRUE(qe::Platform::WriteFile(path, "{\"gold\": 5}", &err)) << err;
  EXPECT_TRUE(qe::Platform::FileExists(path));
  EXPECT_EQ(qe::Platform::ReadFile(path).value_or(""), "{\"gold\": 5}");
  // A disk that fills up mid-write (a file-size limit stands in for it, and holds for root
  // too): the write fails, says so, and leaves the old save and no temporary behind.
  {
    struct rlimit old;
    ::getrlimit(RLIMIT_FSIZE, &old);
    // Crossing the file-size limit raises SIGXFSZ, whose default action ends the process. Ignored,
    // it lets the write call fail with an error instead, which is the path under test.
    auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    // Copying the old limits keeps the hard limit as it was. Lowering that too could not be undone
    // by an ordinary user, and the later restore would fail.
    struct rlimit tiny = old;
    // Four bytes is less than the 13 of the new text, so the write is cut off partway and not
    // refused for some other reason.
    tiny.rlim_cur = 4;
    ::setrlimit(RLIMIT_FSIZE, &tiny);
    EXPECT_FALSE(qe::Platform::WriteFile(path, "{\"gold\": 999}", &err));
    ::setrlimit(RLIMIT_FSIZE, &old);
    // The signal's old handling comes back after the limit is lifted, so no write can meet the
    // small limit with the default action in force.
    std::signal(SIGXFSZ, oldSignal);
  }
  EXPECT_FALSE(err.empty());
  EXPECT_EQ(qe::Platform::ReadFile(path).value_or(""), "{\"gold\": 5}");
  // Counts the folder's entries by walking from its first to the end iterator. One entry means the
  // save alone is there, with no temporary file beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(d), fs::directory_iterator{}), 1);
  EXPECT_TRUE(qe::Platform::DeleteFile(path));
  EXPECT_FALSE(qe::Platform::FileExists(path));
  // A missing file gives an empty optional, which keeps it distinct from a file that exists with
  // no text in it.
  EXPECT_FALSE(qe::Platform::ReadFile(path).has_value());
}

// Sits at namespace scope so the capture-free lambda given as the hook can reach it. The test that
// uses it sets it to zero first.
int dataWrites = 0;

// Every change that lands in the data folder is reported once (a browser copies the folder to
// lasting storage then); a write that fails or a delete of nothing is not.
TEST(Platform, EveryLandedChangeToTheDataIsReported) {
  fs::path d = TempDir("hook");
  const std::string path = (d / "GlobalGameInformation_0.json").string();
  std::string err;
  dataWrites = 0;
  // The hook is set through the class and not through an object, so it stays in force for later
  // writes in this process until it is replaced or cleared, as happens at the end of this test.
  qe::Platform::SetDataWrittenHook([] { ++dataWrites; });
  ASSERT_TRUE(qe::Platform::WriteFile(path, "{}", &err)) << err;
  EXPECT_EQ(dataWrites, 1);
  // The parent folder does not exist and WriteFile does not create it, so nothing lands and the
  // count stays at 1.
  EXPECT_FALSE(qe::Platform::WriteFile((d / "no-such-folder" / "x.json").string(), "{}", &err));
  EXPECT_EQ(dataWrites, 1);
  // Moving the file aside is one change, taking the count from 1 to 2. The file is then found
  // under its old name plus ".bad-1".
  ASSERT_TRUE(qe::Platform::MoveAside(path, &err).has_value()) << err;
  EXPECT_EQ(dataWrites, 2);
  const std::string aside = path + ".bad-1";
  EXPECT_TRUE(qe::Platform::DeleteFile(aside));
  EXPECT_FALSE(qe::Platform::DeleteFile(aside));
  // Three changes landed: the write, the move and the first delete. The second delete found
  // nothing and added nothing.
  EXPECT_EQ(dataWrites, 3);
  qe::Platform::SetDataWrittenHook(nullptr);
  ASSERT_TRUE(qe::Platform::WriteFile(path, "{}", &err)) << err;
  EXPECT_EQ(dataWrites, 3);
}

TEST(Platform, DataDirectoryOverride) {
  // TempDir creates just the outer folder, so finding "nested" on disk afterwards shows that
  // SetDataDirectory made it.
  fs::path d = TempDir("data") / "nested";
  qe::Platform p;
  p.SetDataDirectory(d.string());
  EXPECT_EQ(p.dataDirectory(), d.string() + "/");
  EXPECT_TRUE(fs::is_directory(d));
}

TEST(Platform, OnlyWebAddressesAreOpened) {
  qe::Platform p;
  p.SetOpenUrlEnabled(false);  // record instead of launching a browser
  EXPECT_TRUE(p.OpenURL("https://example.org/privacy"));
  EXPECT_EQ(p.lastOpenedUrl(), "https://example.org/privacy");
  // The refusals cover a file address with no page folder set, a script scheme, a leading dash
  // that a command line could read as an option, a space, and a quote with a semicolon.
  for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "-n https://x",
                          "https://x.org/a b", "https://x.org/\"; rm -rf ~"})
    EXPECT_FALSE(p.OpenURL(bad)) << bad;
  EXPECT_EQ(p.lastOpenedUrl(), "https://example.org/privacy");
}

TEST(Platform, OnlyTheGamesOwnPagesOpenFromTheDisk) {
  namespace fs = std::filesystem;
  const fs::path base =
      fs::temp_directory_path() / ("quillmere-pages-" + std::to_string(::getpid()));
  fs::remove_all(base);
  fs::create_directories(base / "assets" / "legal");
  // Its path begins with the same characters as the page folder's, so a plain prefix comparison
  // that ignores the folder boundary would let it through.
  fs::create_directories(base / "assets-other");
  fs::create_directories(base / "secret");
  // The pages outside the folder really exist, so their refusal below comes from where they are
  // and not from a missing file.
  for (const fs::path& f :
       {base / "assets" / "legal" / "privacy.html", base / "assets" / "notes.txt",
        base / "assets-other" / "page.html", base / "secret" / "page.html"})
    std::ofstream(f) << "<p>x</p>";
  // By its spelling this link is an .html page inside the page folder. Resolving it shows that it
  // leads to "secret".
  fs::create_symlink(base / "secret" / "page.html", base / "assets" / "legal" / "link.html");
  const std::string assets = (base / "assets").string();
  const std::string own = qe::Platform::FileURL(assets + "/legal/privacy.html");

  qe::Platform p;
  p.SetOpenUrlEnabled(false);
  EXPECT_FALSE(p.OpenURL(own)) << "no page folder set: no file opens";
  p.SetPageFolder(assets);
  struct Case {
    std::string url;
    bool opens;
  } cases[] = {
      {own, true},
      {"https://example.org/terms", true},
      {"file://" + assets + "/legal/../legal/privacy.html", false},  // no ".." even inside
      {"file://" + assets + "/legal/%2E%2E/legal/privacy.html", false},
      {"file://" + assets + "/../secret/page.html", false},
      {"file://" + assets + "/legal/./privacy.html", false},
      {"file://" + assets + "/legal//privacy.html", false},
      {"file://" + assets + "-other/page.html", false},  // a folder that only starts alike
      {"file://" + base.string() + "/secret/page.html", false},
      {"file://" + assets + "/legal/link.html", false},  // a link leading out
      {"file://" + assets + "/notes.txt", false},        // not a page
      {"file://" + assets + "/legal/missing.html", false},
      {"file://" + assets + "/legal", false},
      {"file://" + assets + "/legal/privacy.html?x=1", false},
      {"file://" + assets + "/legal/privacy.html#top", false},
      {"file://localhost" + assets + "/legal/privacy.html", false},
      {"file:" + assets + "/legal/privacy.html", false},
      {"FILE://" + assets + "/legal/privacy.html", false},
      {"file://" + assets + "/legal/privacy.html%00", false},
      {"file://" + assets + "/legal%2Fprivacy.html", false},
      {"file://" + assets + "/legal/privacy.html%", false},
      {"file://" + assets + "/legal/privacy.html%zz", false},
      {"file://" + assets + "/legal/priv acy.html", false},
      {"file:///etc/passwd", false},
      {"ftp://example.org/a.html", false},
      {"javascript:alert(1)", false},
      {"https://", false},
      {"https:///etc/passwd", false},
      {"https://x.org/a;$(reboot)", false},
      {"https://x.org/p?a=1&b=2#top", true},
      {"https://x.org/`reboot`", false},
      {"https://x.org/a|b", false},
      {"https://x.org/a\\b", false},
      {"https://x.org/a\nb", false},
      {"https://x.org/\xe4\xb8\xad", false},  // raw bytes beyond ASCII must be escaped
      {"https://x.org/%E4%B8%AD", true},
  };
  // Drops the request recorded by the refused call above. Otherwise the first round would find two
  // entries where it expects one.
  p.TakeUrlRequests();
  for (const Case& c : cases) {
    p.SetOpenUrlEnabled(false);
    const std::string before = p.lastOpenedUrl();
    EXPECT_EQ(p.OpenURL(c.url), c.opens) << c.url;
    // An accepted address becomes the last opened one; a refused one leaves the previous value
    // standing.
    EXPECT_EQ(p.lastOpenedUrl(), c.opens ? c.url : before) << c.url;
    const auto asked = p.TakeUrlRequests();  // what the console reports, refusals included
    ASSERT_EQ(asked.size(), 1u) << c.url;
    EXPECT_EQ(asked[0].url, c.url);
    EXPECT_EQ(asked[0].opened, c.opens) << c.url;
  }
  // The address of a path with spaces and Chinese in it is escaped, and opens.
  fs::create_directories(base / "assets" / "页 面");
  std::ofstream(base / "assets" / "页 面" / "a.html") << "<p>x</p>";
  const std::string escaped = qe::Platform::FileURL(assets + "/页 面/a.html");
  EXPECT_EQ(escaped.find(' '), std::string::npos);
  EXPECT_TRUE(p.OpenURL(escaped)) << escaped;
  fs::remove_all(base);
}

// Two generators with the same seed must agree call by call, so integer and float draws are made
// in the same order on both. With 2000 draws over eight values, an end missing from the set means
// the range excludes it, not bad luck.
TEST(Random, SeedReplaysAndRangesIncludeBothEnds) {
  qe::Random a(42), b(42);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    int x = a.Range(0, 7);
    EXPECT_EQ(x, b.Range(0, 7));
    seen.insert(x);
    float f = a.Range(-1.0f, 1.0f);
    EXPECT_EQ(f, b.Range(-1.0f, 1.0f));
    EXPECT_GE(f, -1.0f);
    EXPECT_LE(f, 1.0f);
  }
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(a.Range(5, 5), 5);
  qe::Random c(43);
  // The range is wide, so two different seeds agreeing on the first draw by chance is about one in
  // a billion.
  EXPECT_NE(c.Range(0, 1 << 30), qe::Random(42).Range(0, 1 << 30));
}

// Events arrive between frames and BeginFrame turns them into the state that the getters report.
// Pressed and released hold for one frame, while held lasts from the press until the release is
// taken in.
TEST(Input, MouseButtonFramesPressedHeldReleased) {
  qe::Input in;
  in.MouseButtonEvent(true, {10, 20});
  in.BeginFrame(1 / 60.f);
  EXPECT_TRUE(in.GetMouseButtonDown());
  EXPECT_TRUE(in.GetMouseButton());
  EXPECT_FALSE(in.GetMouseButtonUp());
  in.EndFrame();
  in.BeginFrame(1 / 60.f);
  EXPECT_FALSE(in.GetMouseButtonDown());
  EXPECT_TRUE(in.GetMouseButton());
  in.EndFrame();
  in.MouseButtonEvent(false, {12, 20});
  in.BeginFrame(1 / 60.f);
  EXPECT_TRUE(in.GetMouseButtonUp());
  EXPECT_FALSE(in.GetMouseButton());
  EXPECT_EQ(in.mousePosition(), (qe::Vec2{12, 20}));
  in.EndFrame();
  // A click within one frame is still seen as pressed, held and released.
  in.MouseButtonEvent(true, {1, 1});
  in.MouseButtonEvent(false, {1, 1});
  in.BeginFrame(1 / 60.f);
  EXPECT_TRUE(in.GetMouseButtonDown());
  EXPECT_TRUE(in.GetMouseButton());
  EXPECT_TRUE(in.GetMouseButtonUp());
}

TEST(Input, TouchPhasesAndThePhoneMouseFinger) {
  qe::Input in;
  in.SetMouseIsFinger(true);
  in.MouseButtonEvent(true, {5, 5});
  in.BeginFrame(1 / 60.f);
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.touches()[0].phase, qe::TouchPhase::Began);
  EXPECT_FALSE(in.GetMouseButton()) << "on a phone the mouse is a finger, not a button";
  in.EndFrame();
  // No event came in since the last frame, so the finger goes from Began to Stationary while
  // staying in the list.
  in.BeginFrame(1 / 60.f);
  EXPECT_EQ(in.touches()[0].phase, qe::TouchPhase::Stationary);
  in.EndFrame();
  in.MouseMoveEvent({9, 5});
  in.BeginFrame(1 / 60.f);
  EXPECT_EQ(in.touches()[0].phase, qe::TouchPhase::Moved);
  EXPECT_EQ(in.touches()[0].position, (qe::Vec2{9, 5}));
  in.EndFrame();
  in.MouseButtonEvent(false, {9, 5});
  in.BeginFrame(1 / 60.f);
  // The lifted finger is still listed for one frame, so game code can see the Ended phase; the
  // next frame drops it.
  EXPECT_EQ(in.touches()[0].phase, qe::TouchPhase::Ended);
  in.EndFrame();
  in.BeginFrame(1 / 60.f);
  EXPECT_EQ(in.touchCount(), 0);
  in.EndFrame();
  in.MouseMoveEvent({1, 1});  // hovering with the button up is no touch
  in.BeginFrame(1 / 60.f);
  EXPECT_EQ(in.touchCount(), 0);
}

TEST(Input, AxesFromKeys) {
  qe::Input in;
  in.KeyEvent(qe::Key::Left, true);
  in.KeyEvent(qe::Key::W, true);
  // Thirty frames of 1/60 s add up to half a second, the time the smoothed axis needs to go from 0
  // to -1. The raw axis has no such ramp.
  for (int i = 0; i < 30; ++i) {
    in.BeginFrame(1 / 60.f);
    in.EndFrame();
  }
  EXPECT_EQ(in.GetAxisRaw("Horizontal"), -1);
  EXPECT_EQ(in.GetAxisRaw("Vertical"), 1);
  EXPECT_EQ(in.GetAxis("Horizontal"), -1) << "half a second reaches full deflection";
  in.KeyEvent(qe::Key::Left, false);
  in.KeyEvent(qe::Key::Right, true);
  // One frame is enough to turn the axis from -1 to above zero; a steady ramp at the earlier rate
  // would still be far below it.
  in.BeginFrame(1 / 60.f);
  EXPECT_GT(in.GetAxis("Horizontal"), 0) << "reversing snaps through zero";
  // An unknown axis name reads as zero.
  EXPECT_EQ(in.GetAxis("Bogus"), 0);
}

}  // namespace

namespace {

TEST(Input, KeyTapShorterThanAFrameIsSeenOnce) {
  qe::Input in;
  in.KeyEvent(qe::Key::Escape, true);
  // Both events come before BeginFrame, so the key is already up when the frame starts. The frame
  // must still report it as down, held and up.
  in.KeyEvent(qe::Key::Escape, false);
  in.BeginFrame(1 / 60.f);
  EXPECT_TRUE(in.GetKeyDown(qe::Key::Escape));
  EXPECT_TRUE(in.GetKey(qe::Key::Escape));
  EXPECT_TRUE(in.GetKeyUp(qe::Key::Escape));
  in.EndFrame();
  in.BeginFrame(1 / 60.f);
  EXPECT_FALSE(in.GetKeyDown(qe::Key::Escape));
  EXPECT_FALSE(in.GetKey(qe::Key::Escape));
  // Held across frames: down once, held throughout, up once.
  in.KeyEvent(qe::Key::Space, true);
  in.BeginFrame(1 / 60.f);
  EXPECT_TRUE(in.GetKeyDown(qe::Key::Space));
  // No EndFrame comes between these frames, so BeginFrame by itself has to clear the press while
  // keeping the key held.
  in.BeginFrame(1 / 60.f);
  EXPECT_FALSE(in.GetKeyDown(qe::Key::Space));
  EXPECT_TRUE(in.GetKey(qe::Key::Space));
  in.KeyEvent(qe::Key::Space, false);
  in.BeginFrame(1 / 60.f);
  EXPECT_TRUE(in.GetKeyUp(qe::Key::Space));
  EXPECT_FALSE(in.GetKey(qe::Key::Space));
}

}  // namespace

namespace {

// Frames run faster than fixed steps (or slower): a tap reaches the fixed step once, whether
// the frame it came in held no fixed step or two.
TEST(Input, EveryTapReachesTheFixedStepOnce) {
  qe::Input in;
  // Runs one fixed step and tells whether it saw the key both newly pressed and held.
  auto fixedSees = [&in] {
    in.BeginFixedStep();
    const bool down = in.GetKeyDown(qe::Key::Space) && in.GetKey(qe::Key::Space);
    in.EndFixedStep();
    return down;
  };
  in.KeyEvent(qe::Key::Space, true);
  in.KeyEvent(qe::Key::Space, false);
  in.BeginFrame(1 / 60.f);
  in.EndFrame();
  in.BeginFrame(1 / 60.f);  // a frame with no fixed step
  EXPECT_FALSE(in.GetKeyDown(qe::Key::Space)) << "frames see it once";
  in.EndFrame();
  // The tap came in two frames ago and frames no longer report it, yet it is still waiting for the
  // first fixed step, so fixed steps keep track of presses separately from frames.
  EXPECT_TRUE(fixedSees());
  EXPECT_FALSE(fixedSees()) << "and the next fixed step of the same frame does not";
}

}  // namespace
