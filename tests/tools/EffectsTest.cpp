// Tests of the effect renderer: renders repeat exactly, scatters land where they are asked
// to, loops come out seamless and one-shots silent at the edges, the limiter holds its
// ceiling, recipe mistakes name their line, and every recipe of the game renders clean.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "Finish.h"
#include "Recipe.h"
#include "SoundTestSupport.h"
#include "engine/core/JsonDocument.h"

namespace snd {
namespace {

// The tests pass finish = false where they measure raw timing or level, because Finish rescales
// the clip and would hide the difference they look for. Seed 1 is fixed so that a failing recipe
// fails the same way on the next run.
Clip Render(const std::string& json, uint64_t seed = 1, bool finish = true) {
  return testing::RenderText(RenderEffect, json, "fx.json", seed, finish);
}

std::string ErrorOf(const std::string& json) {
  return testing::RenderError(RenderEffect, json, "fx.json");
}

// Largest absolute sample over all channels in frames [from, to). `to` is clamped to the clip, so
// the default reaches the end, and an empty range gives 0. Callers mostly use it as a scale, which
// keeps their limits independent of the clip's level.
double Peak(const Clip& c, size_t from = 0, size_t to = SIZE_MAX) {
  double p = 0;
  for (size_t f = from; f < std::min(to, c.frames()); ++f)
    for (int ch = 0; ch < c.channels; ++ch) p = std::max(p, double(std::fabs(c.at(f, ch))));
  return p;
}

// Seconds at which the clip starts sounding after at least 30 ms of quiet.
std::vector<double> Onsets(const Clip& c) {
  // The threshold is 5% of the clip's own peak, about -26 dB, so a clip that was not levelled by
  // Finish works as well. Only channel 0 is searched below, so a sound panned fully away from it
  // would be missed.
  const double threshold = 0.05 * Peak(c);
  // A ringing sine dips under the threshold at its zero crossings; the 30 ms gap bridges those
  // dips, so one tick gives one onset. Events closer together than the gap plus their ringing
  // merge into one.
  const size_t gap = kRate * 3 / 100;
  std::vector<double> out;
  size_t lastLoud = 0;
  bool any = false;
  for (size_t f = 0; f < c.frames(); ++f) {
    if (std::fabs(c.at(f, 0)) < threshold) continue;
    // `any` lets the first loud frame count even within the first 30 ms, where f - lastLoud would
    // still be smaller than the gap.
    if (!any || f - lastLoud > gap) out.push_back(double(f) / kRate);
    lastLoud = f;
    any = true;
  }
  return out;
}

// A short wooden tick, about 20 ms long, so onsets are easy to tell apart.
const char* kTick = R"("type": "modal", "freq": 1500, "modes": [[1, 0, 0.003]])";

// The recipe draws on the seed in two places: the noise layer, and a scatter with random pitch,
// level and pan. The reverb is there too, so state left over from one render would show up in the
// next.
TEST(EffectsRender, SameSeedRepeatsExactlyAndAnotherSeedChangesTheNoise) {
  const std::string recipe = std::string(R"({"name": "t", "kind": "effect", "length": 0.6,
    "reverb": {"size": 0.5}, "layers": [
      {"type": "noise", "color": "pink", "env": {"attack": 0.01, "decay": 0.1}},
      {)") + kTick + R"(, "scatter": {"count": 5, "from": 0, "to": 0.4, "pitch": [0.8, 1.2],
       "db": [-6, 0], "pan": [-1, 1]}}]})";
  const Clip a = Render(recipe, 7), b = Render(recipe, 7), other = Render(recipe, 8);
  // Two empty clips would compare equal, so this guard keeps the comparison below from passing on
  // nothing.
  ASSERT_GT(a.frames(), 0u);
  // Exact float equality, with no tolerance: the same recipe and seed must repeat bit for bit in
  // value, not just sound alike.
  EXPECT_EQ(a.samples, b.samples);
  // The loop indexes both clips by the size of the first, so a length that varied with the seed
  // has to stop the test here.
  ASSERT_EQ(a.samples.size(), other.samples.size());
  double diff = 0;
  for (size_t i = 0; i < a.samples.size(); ++i)
    diff = std::max(diff, double(std::fabs(a.samples[i] - other.samples[i])));
  EXPECT_GT(diff, 0.05) << "a different clip name must give different noise";
}

TEST(EffectsRender, ScatterPlacesItsEvents) {
  struct Case {
    const char* scatter;  // the layer's placement
    std::vector<double> times;
  };
  // "at" shifts the whole scatter: 0.2 plus times 0 and 0.3 gives 0.2 and 0.5. Five even events
  // from 0.1 to 0.9 include both ends, so they stand 0.2 s apart. A rate of 4 steps by 0.25 s from
  // 0.1 to 0.85; the next step, 1.1, lies past "to". The last case changes pitch and level per
  // event, which must not move the onsets.
  const Case cases[] = {
      {R"("scatter": {"times": [0.1, 0.25, 0.31, 0.7]})", {0.1, 0.25, 0.31, 0.7}},
      {R"("at": 0.2, "scatter": {"times": [0, 0.3]})", {0.2, 0.5}},
      {R"("scatter": {"count": 5, "from": 0.1, "to": 0.9, "even": true})",
       {0.1, 0.3, 0.5, 0.7, 0.9}},
      {R"("scatter": {"rate": 4, "from": 0.1, "to": 1.0})", {0.1, 0.35, 0.6, 0.85}},
      {R"("scatter": {"times": [0.2, 0.4], "semitones": [0, 12], "db": [-3, 0]})", {0.2, 0.4}},
  };
  for (const Case& c : cases) {
    const Clip clip = Render(std::string(R"({"name": "t", "kind": "effect", "length": 1.1,
        "layers": [{)") + kTick + ", " +
                                 c.scatter + "}]}",
                             1, false);
    const std::vector<double> got = Onsets(clip);
    // The count must match before the loop compares pairs, since it indexes the expected times by
    // the number of onsets found.
    ASSERT_EQ(got.size(), c.times.size()) << c.scatter;
    // Onsets reports the frame where the tick passes the threshold, which can come slightly after
    // its first sample; 1 ms covers that delay.
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.times[i], 0.001) << c.scatter;
  }
  // Random placement still gives exactly the number of events asked for, inside the span.
  for (uint64_t seed : {1ull, 2ull, 3ull}) {
    // Six even events over one second stand 0.2 s apart before jitter moves them. That spacing
    // leaves quiet between the 20 ms ticks, without which Onsets could not count them one by one.
    const Clip clip = Render(std::string(R"({"name": "t", "kind": "effect", "length": 1.3,
        "layers": [{)") + kTick + R"(, "scatter": {"count": 6, "from": 0.1, "to": 1.1, "even": true,
        "jitter": 0.5}}]})",
                             seed, false);
    const std::vector<double> got = Onsets(clip);
    ASSERT_EQ(got.size(), 6u) << seed;
    // Onsets come out in ascending order, so checking the first and last is enough to bound them
    // all. The 1 ms margin is the one used for the fixed times above.
    EXPECT_GE(got.front(), 0.1 - 0.001);
    EXPECT_LE(got.back(), 1.1 + 0.001);
  }
}

TEST(EffectsRender, LoopsHaveTheirLengthAndASeamlessJoin) {
  struct Case {
    const char* what;
    std::string recipe;
  };
  const std::string bed = R"({"type": "noise", "color": "brown", "db": -6,
      "filters": [{"filter": "lowpass", "freq": 800}]})";
  // "repeat" is set so that the ticks belong to the loop's cycle; the one at 0.93 falls inside the
  // last 0.1 s of the 1.0 s loop, close to the join.
  const std::string ticks =
      std::string("{") + kTick + R"(, "repeat": true, "scatter": {"times": [0.3, 0.93]}})";
  const Case cases[] = {
      {"mono bed", R"({"name": "t", "kind": "effect", "loop": true, "length": 1.0,
         "crossfade": 0.2, "layers": [)" +
                       bed + "]}"},
      {"ticks ringing across the loop point", R"({"name": "t", "kind": "effect", "loop": true,
         "length": 1.0, "crossfade": 0.1, "layers": [)" +
                                                  bed + ", " + ticks + "]}"},
      {"stereo echo and reverb", R"({"name": "t", "kind": "effect", "loop": true, "length": 1.5,
         "crossfade": 0.3, "echo": {"left": 0.21, "right": 0.26, "feedback": 0.5},
         "reverb": {"size": 0.7}, "layers": [)" +
                                     bed + ", " + ticks + "]}"},
  };
  for (const Case& c : cases) {
    const qe::JsonDocument doc = qe::JsonDocument::Parse(c.recipe, "fx.json");
    // The expected length is read back from the recipe, so a new case needs no second copy of the
    // number.
    const double length = doc.root()["length"].get<double>();
    const Clip clip = Render(c.recipe);
    // The length asked for is that of the finished loop. Finish takes the crossfade off the frames
    // it is given, so the renderer has to supply the extra: 1.0 s with a 0.2 s crossfade must
    // still come out as 1.0 s.
    EXPECT_EQ(clip.frames(), static_cast<size_t>(length * kRate)) << c.what;
    const ClipStats s = Measure(clip, true);
    // A silent loop would also join without a jump, so the seam check means something only once
    // the clip is known to sound.
    EXPECT_GT(s.rmsDb, -40) << c.what;
    EXPECT_LT(s.seamJump, 3.0) << c.what;
  }
}

TEST(EffectsRender, RepeatedEventsRunOnAcrossTheJoin) {
  // Two "repeat" ticks 0.3 s apart, mid-loop, inside the fold at the head, and straddling the
  // loop point: turned back by the difference, the loops must match, so nothing swells,
  // fades or goes missing at the join.
  const auto loop = [](double at) {
    // The second tick wraps with fmod, as the loop itself does: a start of 0.995 puts it at 0.295,
    // and 1.1 puts it at 0.4. The first time is passed on unwrapped, so 1.1 also tests an event
    // placed beyond the loop length.
    return Render(std::string(R"({"name": "t", "kind": "effect", "loop": true, "length": 1.0,
        "crossfade": 0.2, "layers": [{)") +
                  kTick + R"(, "repeat": true, "scatter": {"times": [)" + std::to_string(at) +
                  ", " + std::to_string(std::fmod(at + 0.3, 1.0)) + "]}}]}");
  };
  // The reference has its ticks at 0.5 and 0.8, clear of both the 0.2 s fold at the head and the
  // loop point, so neither is touched by the join.
  const Clip mid = loop(0.5);
  ASSERT_EQ(mid.frames(), size_t(kRate));
  const size_t n = mid.frames();
  // 0.02, 0.1 and 0.18 lie within the 0.2 s crossfade at the head, 0.995 rings over the loop
  // point, and 1.1 is one full turn past 0.1.
  for (double at : {0.02, 0.1, 0.18, 0.995, 1.1}) {
    const Clip moved = loop(at);
    ASSERT_EQ(moved.frames(), n) << at;
    // Frames to turn the loop by. Adding n before the modulo keeps the shift positive when the
    // ticks moved earlier: for 0.02 it is -0.48 s plus 1 s, so 0.52 s. For 1.1 it is 1.6 s, which
    // the modulo brings back to 0.6 s.
    const size_t shift = size_t(std::lround((at - 0.5) * kRate) + n) % n;
    double worst = 0;
    // Samples are indexed by frame number here, which holds only for a mono clip. Adding "stereo"
    // to the recipe would call for a loop over channels as well.
    for (size_t i = 0; i < n; ++i)
      worst = std::max(worst, double(std::fabs(moved.samples[(i + shift) % n] - mid.samples[i])));
    // Only the finishing high-pass, which starts cold at the head, may tell them apart.
    EXPECT_LT(worst, 0.02 * Peak(mid)) << "tick at " << at;
  }
}

TEST(EffectsRender, OneShotsStartAndEndInSilence) {
  // A noise wall from the first sample to past the end: only the fades can quiet its edges.
  for (const char* fades : {"", R"(, "fadeIn": 0.05, "fadeOut": 0.2)", R"(, "stereo": true)"}) {
    // The layer has no envelope and the recipe no loop. The three variants cover the fades used
    // when none are given, fades set by hand, and two channels.
    const Clip c = Render(std::string(R"({"name": "t", "kind": "effect", "length": 0.5)") + fades +
                          R"(, "layers": [{"type": "noise"}]})");
    // The checks below read ten frames from either end and subtract from frames(), which is
    // unsigned and would wrap around on a clip that is too short.
    ASSERT_GT(c.frames(), 100u) << fades;
    const double peak = Peak(c);
    for (int ch = 0; ch < c.channels; ++ch) {
      // The limits scale with the clip's peak; 1e-3 is 60 dB below it.
      EXPECT_LT(std::fabs(c.at(0, ch)), 1e-3 * peak) << fades;
      EXPECT_LT(std::fabs(c.at(c.frames() - 1, ch)), 1e-3 * peak) << fades;
    }
    // A zero first sample followed by full noise would still click, so the ten frames at each edge
    // must stay below 5% of the peak too.
    EXPECT_LT(Peak(c, 0, 10), 0.05 * peak) << fades;
    EXPECT_LT(Peak(c, c.frames() - 10), 0.05 * peak) << fades;
  }
}

TEST(EffectsRender, LimiterHoldsTheLoudestHitAtItsCeiling) {
  // A sharp hit over a steady tone: the limiter must take the hit down by exactly `limit`
  // dB and leave the tone well after the hit alone.
  const auto recipe = [](const std::string& extra) {
    return R"({"name": "t", "kind": "effect", "length": 1.0)" + extra + R"(, "layers": [
        {"type": "modal", "freq": 900, "at": 0.1, "modes": [[1, 0, 0.01]]},
        {"type": "tone", "freq": 300, "db": -20}]})";
  };
  for (const std::string bus : {"", R"(, "stereo": true)", R"(, "reverb": {"db": -30})"}) {
    // Both renders skip Finish. It would raise each to the same peak ceiling, and the reduction
    // made by the limiter would vanish from the comparison.
    const Clip dry = Render(recipe(bus), 1, false);
    for (double limit : {3.0, 6.0, 12.0}) {
      const Clip lim = Render(recipe(bus + R"(, "limit": )" + std::to_string(limit)), 1, false);
      ASSERT_EQ(lim.samples.size(), dry.samples.size());
      // The ratio of peaks in dB must be the limit itself: for 6 dB the limited peak is about
      // 0.501 of the dry one. This relies on the hit being the loudest point of the dry render.
      EXPECT_NEAR(20 * std::log10(Peak(lim) / Peak(dry)), -limit, 0.05) << bus << limit;
      // 0.7 s after the hit the tone should be back at its dry level, to within 2%. A gain that
      // stayed down would fail here although the peak check passed.
      const size_t late = size_t(0.8 * kRate);
      EXPECT_NEAR(Peak(lim, late), Peak(dry, late), 0.02 * Peak(dry, late)) << bus << limit;
    }
  }
}

TEST(EffectsRecipe, MistakesNameTheirLine) {
  // Each recipe is wrong on the line given; the message must say so and say what is wrong.
  struct Case {
    // Counted from the first line of the raw string, whose own line breaks are part of the recipe.
    // Rewrapping a recipe below therefore changes the number expected here.
    int line;
    const char* message;
    const char* recipe;
  };
  // A missing key is blamed on the object that lacks it, while a bad list entry is blamed on its
  // own line, as with the third envelope point. Crossfade errors name the line where the recipe
  // opens, even when the key stands on the next. The 0.5 s loop gives no crossfade and still
  // fails, so leaving it out does not skip the check. A length of 1e39 is a valid double but
  // beyond the range of a float, so the limit has to hold for that as well.
  const Case cases[] = {
      {1, "unknown key \"lenght\"", R"({"name": "t", "kind": "effect", "lenght": 1,
        "layers": []})"},
      {1, "needs a \"length\"", R"({"name": "t", "kind": "effect",
        "layers": []})"},
      {2, "\"length\" must be a number", R"({"name": "t", "kind": "effect",
        "length": "long", "layers": []})"},
      {2, "list of \"layers\"", R"({"name": "t", "kind": "effect", "length": 1,
        "layers": {}})"},
      {3, "must be noise, tone, modal or voice", R"({"name": "t", "kind": "effect", "length": 1,
        "layers": [
          {"type": "sine"}]})"},
      {3, "a layer has no setting \"frq\"", R"({"name": "t", "kind": "effect", "length": 1,
        "layers": [
          {"type": "tone", "frq": 3}]})"},
      {3, "\"db\" must be a number", R"({"name": "t", "kind": "effect", "length": 1,
        "layers": [
          {"type": "tone", "db": "loud"}]})"},
      {3, "\"env\" must be", R"({"name": "t", "kind": "effect", "length": 1, "layers": [
          {"type": "tone",
           "env": 3}]})"},
      {3, "an envelope has no setting \"sustain\"", R"({"name": "t", "kind": "effect",
        "length": 1, "layers": [{"type": "tone", "env": {"attack": 0.1,
          "sustain": 1}}]})"},
      {3, "forward in time", R"({"name": "t", "kind": "effect", "length": 1, "layers": [
          {"type": "tone", "env": [[0, 0],
            [0.2, 1], [0.1, 0]]}]})"},
      {2, "must be [seconds, value]", R"({"name": "t", "kind": "effect", "length": 1, "layers": [
          {"type": "tone", "env": [[0, 0], [0.2, 1, 3]]}]})"},
      {2, "a frequency must be above zero", R"({"name": "t", "kind": "effect", "length": 1,
          "layers": [{"type": "tone", "freq": [[0, 400], [0.5, 0]]}]})"},
      {3, "filter type \"notch\"", R"({"name": "t", "kind": "effect", "length": 1,
          "layers": [{"type": "noise", "filters": [
            {"filter": "notch", "freq": 400}]}]})"},
      {2, "a filter needs a \"freq\"", R"({"name": "t", "kind": "effect", "length": 1,
          "layers": [{"type": "noise", "filters": [{"filter": "lowpass", "q": 2}]}]})"},
      {2, "needs \"modes\"", R"({"name": "t", "kind": "effect", "length": 1,
          "layers": [{"type": "modal", "freq": 500}]})"},
      {3, "a mode must be [ratio, db, decay seconds]", R"({"name": "t", "kind": "effect",
          "length": 1, "layers": [{"type": "modal", "modes": [[1, 0, 0.1],
            [2, -3]]}]})"},
      {2, "needs \"harmonics\"", R"({"name": "t", "kind": "effect", "length": 1,
          "layers": [{"type": "tone", "wave": "additive"}]})"},
      {2, "\"wave\" must be", R"({"name": "t", "kind": "effect", "length": 1,
          "layers": [{"type": "tone", "wave": "sawtooth"}]})"},
      {2, "noise \"color\" must be", R"({"name": "t", "kind": "effect", "length": 1,
          "layers": [{"type": "noise", "color": "blue"}]})"},
      {3, "a scatter needs", R"({"name": "t", "kind": "effect", "length": 1,
          "layers": [{"type": "noise",
            "scatter": {"from": 0, "to": 1}}]})"},
      {3, "a rate must be above zero", R"({"name": "t", "kind": "effect", "length": 1,
          "layers": [{"type": "noise", "scatter": {"from": 0, "to": 1,
            "rate": [[0, 5], [1, 0]]}}]})"},
      {3, "one entry per time", R"({"name": "t", "kind": "effect", "length": 1,
          "layers": [{"type": "noise",
            "scatter": {"times": [0.1, 0.2], "semitones": [3]}}]})"},
      {3, "\"pitch\" must be a number or [low, high]", R"({"name": "t", "kind": "effect",
          "length": 1, "layers": [{"type": "noise", "scatter": {"times": [0.1],
            "pitch": [1, 2, 3]}}]})"},
      {3, "echo times must be above 1 ms", R"({"name": "t", "kind": "effect", "length": 1,
          "layers": [{"type": "noise"}],
          "echo": {"left": 0}})"},
      {3, "an echo has no setting \"wet\"", R"({"name": "t", "kind": "effect", "length": 1,
          "layers": [{"type": "noise"}], "echo": {"left": 0.2,
            "wet": 0.5}})"},
      {3, "a reverb has no setting \"room\"", R"({"name": "t", "kind": "effect", "length": 1,
          "layers": [{"type": "noise"}], "reverb": {
            "room": 0.5}})"},
      {1, "\"crossfade\" must be", R"({"name": "t", "kind": "effect", "loop": true, "length": 0.5,
          "layers": [{"type": "noise"}]})"},
      {1, "\"crossfade\" must be", R"({"name": "t", "kind": "effect", "loop": true, "length": 1,
          "crossfade": -0.1, "layers": [{"type": "noise"}]})"},
      // Sizes that would fill the memory before anything is rendered.
      {1, "\"length\" must be at most 30 seconds",
       R"({"name": "t", "kind": "effect", "length": 100000, "layers": []})"},
      {1, "\"length\" must be at most 30 seconds",
       R"({"name": "t", "kind": "effect", "length": 1e39, "layers": []})"},
      {1, "\"crossfade\" must be", R"({"name": "t", "kind": "effect", "loop": true, "length": 1,
          "crossfade": 1e9, "layers": []})"},
      {3, "echo times must be at most 30 seconds", R"({"name": "t", "kind": "effect",
          "length": 1, "layers": [{"type": "noise"}],
          "echo": {"left": 1e9}})"},
      {3, "\"predelay\" must be at most 30 seconds", R"({"name": "t", "kind": "effect",
          "length": 1, "layers": [{"type": "noise"}],
          "reverb": {"predelay": 1e9}})"},
      {3, "\"count\" must be at most 10000", R"({"name": "t", "kind": "effect", "length": 1,
          "layers": [{"type": "noise",
            "scatter": {"count": 2000000000}}]})"},
  };
  for (const Case& c : cases) {
    const std::string err = ErrorOf(c.recipe);
    EXPECT_NE(err.find("fx.json:" + std::to_string(c.line) + ": "), std::string::npos)
        << c.message << "\n  got: " << err;
    // Wording and line are checked apart, so a failure shows which of the two went wrong.
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
  }
}

// Mixes the name in byte by byte with xor and multiply; the 64-bit overflow wraps by definition
// for unsigned types. Reading through unsigned char keeps bytes above 127 from being
// sign-extended, which would make the seed depend on the platform. An empty name gives the
// starting constant. With other constants this test would no longer render the noise the tool
// renders.
uint64_t ClipSeed(const std::string& name) {  // as the sound tool seeds each clip
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : name) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

TEST(EffectsRecipe, EveryClipOfTheGameRendersClean) {
  struct Job {
    // Points into `docs`, as `recipe` does, so that vector must not grow or go away while jobs
    // exist.
    const qe::JsonDocument* doc;
    const qe::Json* recipe;
    std::string name, kind, error;
    ClipStats stats;
    bool finite = true;
  };
  const std::filesystem::path dir = QUILLMERE_TEST_DATA "/../../assets/sounds";
  std::vector<qe::JsonDocument> docs;
  std::vector<Job> jobs;
  for (const char* file : {"effects.json", "ambience.json", "footsteps.json"})
    docs.push_back(qe::JsonDocument::Load((dir / file).string()));
  // A second pass, begun only when all documents are loaded: push_back may move the documents, and
  // pointers taken during loading would dangle.
  for (const qe::JsonDocument& doc : docs)
    for (const qe::Json& r : doc.root()["clips"]) {
      const std::string kind = doc.String(r, "kind", "");
      if (kind != "music")  // the music tests render scores
        jobs.push_back({&doc, &r, doc.String(r, "name", ""), kind, {}, {}, true});
    }
  // With no jobs the checks at the end would loop over nothing and pass.
  ASSERT_FALSE(jobs.empty());
  // Rendered side by side as the tool does, so the long ambiences do not add up.
  std::atomic<size_t> next{0};
  auto work = [&]() {
    // The atomic increment hands each index to one thread only, so a job is written by a single
    // worker and needs no lock. `jobs` itself must keep its size while the workers run. A worker
    // stops at the first index past the end.
    for (size_t i; (i = next++) < jobs.size();) {
      Job& j = jobs[i];
      // An exception that leaves a thread function ends the whole program, so it is kept as text
      // in the job and reported after the join.
      try {
        const RenderContext ctx{*j.doc, *j.recipe, dir, ClipSeed(j.name)};
        // Kinds other than "effect" go to RenderLoop; music was filtered out when the jobs were
        // collected.
        Clip clip = j.kind == "effect" ? RenderEffect(ctx) : RenderLoop(ctx);
        Finish(clip, ctx);
        j.stats = Measure(clip, ctx.Bool("loop", false));
        // One NaN or infinity clears the flag for good, since later samples are combined with the
        // value so far.
        for (float v : clip.samples) j.finite = j.finite && std::isfinite(v);
      } catch (const std::exception& e) {
        j.error = e.what();
      }
    }
  };
  std::vector<std::thread> pool;
  // hardware_concurrency may return 0 when the count is unknown; the bounds turn that into 2
  // threads and cap large machines at 16.
  for (unsigned t = 0; t < std::max(2u, std::min(16u, std::thread::hardware_concurrency())); ++t)
    pool.emplace_back(work);
  // Joining makes the workers' results visible to this thread, and a std::thread destroyed while
  // still joinable would terminate the program.
  for (std::thread& t : pool) t.join();
  for (const Job& j : jobs) {
    // A job that threw has no stats worth checking. Skipping on with `continue` instead of
    // asserting lets one run list all the broken recipes.
    if (!j.error.empty()) {
      ADD_FAILURE() << j.name << ": " << j.error;
      continue;
    }
    EXPECT_TRUE(j.finite) << j.name;
    EXPECT_GT(j.stats.seconds, 0.01) << j.name;
    EXPECT_GT(j.stats.rmsDb, -45) << j.name;
    // -1 dB is the ceiling Finish applies when a recipe sets no "peak"; a recipe with a lower one
    // passes as well. The 1e-3 allows for float rounding.
    EXPECT_LE(j.stats.peakDb, -1 + 1e-3) << j.name;
    EXPECT_LT(std::fabs(j.stats.dc), 1e-3) << j.name;
  }
}

}  // namespace
}  // namespace snd
