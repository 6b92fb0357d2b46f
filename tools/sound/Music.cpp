// Music: a score (MusicScore.h) played through FluidSynth with the General MIDI soundfont,
// offline and deterministic. A looping piece is rendered once through with its release and
// reverb tail, and the tail is laid over the head, so the end runs into the beginning just
// as if the piece were played again.
//
// With QUILLMERE_MUSIC_ANALYSE set, each render prints its bar-by-bar chords, melody and bass
// (strong-beat notes off the chord marked) and the synthesiser's raw level to stderr; run
// with --force or --stats so cached clips render too.
#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Dsp.h"
#include "Music.h"
#include "MusicScore.h"
#include "Recipe.h"

#ifndef QUILLMERE_SOUNDFONT
#define QUILLMERE_SOUNDFONT "/usr/share/sounds/sf2/FluidR3_GM.sf2"
#endif

namespace snd {

namespace {

namespace fs = std::filesystem;

using Event = MusicEvent;
constexpr Event::Kind kOff = Event::NoteOff, kControl = Event::Control, kOn = Event::NoteOn;

uint64_t NameHash(const std::string& s) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  return h;
}

struct Synth {
  fluid_settings_t* settings = nullptr;
  fluid_synth_t* synth = nullptr;
  ~Synth() {
    if (synth) delete_fluid_synth(synth);
    if (settings) delete_fluid_settings(settings);
  }
};

}  // namespace

// Humanising moves note-ons by a few milliseconds and velocities by a few steps, from a
// seed per track so every render is the same.
std::vector<MusicEvent> ScheduleMusic(const Score& score, uint64_t seed, size_t length) {
  std::vector<Event> ev;
  const double spb = score.SecondsPerBeat();
  auto frameOf = [](double seconds) { return static_cast<size_t>(std::llround(seconds * kRate)); };
  for (const ScoreTrack& t : score.tracks) {
    const int ch = t.channel;
    ev.push_back({0, kControl, ch, 7, t.volume});
    ev.push_back({0, kControl, ch, 10, 64 + t.pan});
    ev.push_back({0, kControl, ch, 91, t.reverb});
    ev.push_back({0, kControl, ch, 93, t.chorus});
    // The pedal lifts on each bar line and goes down just after the new bar's first notes,
    // so a bar's arpeggio rings as one chord without blurring into the next.
    if (t.pedalPerBar)
      for (int bar = 0; bar < score.bars; ++bar) {
        const double start = double(bar) * score.beatsPerBar * spb;
        if (bar > 0) ev.push_back({frameOf(start), kControl, ch, 64, 0});
        ev.push_back({frameOf(start + 0.03), kControl, ch, 64, 127});
      }
    if (t.pedalPerBar) ev.push_back({length, kControl, ch, 64, 0});
    for (const ScoreControl& c : t.controls)
      ev.push_back({frameOf(c.beat * spb), kControl, ch, c.controller, c.value});

    Rng rng(seed ^ NameHash(t.name));
    struct Timed {
      double on, off;
      int pitch, velocity;
    };
    std::vector<Timed> notes;
    const double latest = std::max(0.0, double(length) / kRate - 0.01);
    for (const ScoreNote& n : t.notes) {
      const double jitter = rng.Range(-1, 1) * t.humanMs / 1000;
      const int vj =
          t.humanVelocity ? static_cast<int>(std::lround(rng.Range(-1, 1) * t.humanVelocity)) : 0;
      double on = std::clamp(n.beat * spb + jitter, 0.0, latest);
      double off = on + n.length * spb * (n.staccato ? 0.5 : t.gate);
      notes.push_back({on, off, n.pitch, std::clamp(n.velocity + vj, 1, 127)});
    }
    // A repeated pitch must let go before it sounds again, or the new note would be cut off
    // by the old one's note-off.
    std::stable_sort(notes.begin(), notes.end(),
                     [](const Timed& a, const Timed& b) { return a.on < b.on; });
    for (size_t i = 0; i < notes.size(); ++i)
      for (size_t j = i + 1; j < notes.size(); ++j)
        if (notes[j].pitch == notes[i].pitch) {
          if (notes[i].off > notes[j].on - 0.003)
            notes[i].off = std::max(notes[i].on + 0.005, notes[j].on - 0.003);
          break;
        }
    for (const Timed& n : notes) {
      ev.push_back({frameOf(n.on), kOn, ch, n.pitch, n.velocity});
      ev.push_back({frameOf(n.off), kOff, ch, n.pitch, 0});
    }
  }
  std::stable_sort(ev.begin(), ev.end(), [](const Event& a, const Event& b) {
    return a.frame != b.frame ? a.frame < b.frame : a.kind < b.kind;
  });
  return ev;
}

void FoldMusicTail(Clip& clip, size_t length, bool loop) {
  const size_t tail = clip.frames() - length;
  // The tail's last moments fade out, so the cut at its end is not heard where it lands
  // inside the head.
  const size_t fade = std::min(tail, static_cast<size_t>(kRate));
  for (size_t i = 0; i < fade; ++i) {
    const float g = static_cast<float>(0.5 + 0.5 * std::cos(kPi * (i + 1.0) / fade));
    for (int c = 0; c < clip.channels; ++c) clip.at(length + tail - fade + i, c) *= g;
  }
  if (!loop || length == 0) return;
  for (size_t i = 0; i < tail; ++i)
    for (int c = 0; c < clip.channels; ++c) clip.at(i % length, c) += clip.at(length + i, c);
  clip.samples.resize(length * clip.channels);
}

Clip RenderMusic(const RenderContext& ctx) {
  ctx.doc.CheckKeys(ctx.recipe, {SND_COMMON_KEYS, "score", "gain", "reverbRoom", "reverbDamp",
                                 "reverbWidth", "reverbLevel", "chorusLevel", "chorusDepth"});
  const std::string scoreName = ctx.String("score", "");
  if (scoreName.empty()) ctx.Fail(ctx.recipe, "a music recipe needs a \"score\" file");
  // The cache only sees files listed as sources; a score missing there would not render anew.
  bool listed = false;
  if (ctx.recipe.contains("sources") && ctx.recipe["sources"].is_array())
    for (const qe::Json& s : ctx.recipe["sources"])
      listed = listed || (s.is_string() && fs::path(s.get<std::string>()).lexically_normal() ==
                                               fs::path(scoreName).lexically_normal());
  if (!listed)
    ctx.Fail(ctx.recipe["score"], "list the score \"" + scoreName + "\" in \"sources\" too");
  const fs::path scorePath = ctx.recipeDir / scoreName;
  if (!fs::is_regular_file(scorePath))
    ctx.Fail(ctx.recipe["score"], "no such file " + scorePath.string());
  const Score score = LoadScore(scorePath.string());
  const bool loop = ctx.Bool("loop", false);
  if (loop && ctx.Float("crossfade", 1.0f) != 0.0f)
    ctx.Fail(ctx.recipe, "a music loop lays its own tail over its head; set \"crossfade\": 0");

  if (std::getenv("QUILLMERE_MUSIC_ANALYSE")) {
    std::string text;
    DescribeStructure(score, text);
    std::fputs(text.c_str(), stderr);
  }

  const char* soundfont = QUILLMERE_SOUNDFONT;
  if (!fs::is_regular_file(soundfont))
    ctx.Fail(ctx.recipe, std::string("the soundfont ") + soundfont +
                             " is missing (Debian package fluid-soundfont-gm)");

  Synth s;
  s.settings = new_fluid_settings();
  if (!s.settings) ctx.Fail(ctx.recipe, "FluidSynth could not make its settings");
  auto num = [&](const char* key, double v) { fluid_settings_setnum(s.settings, key, v); };
  auto integer = [&](const char* key, int v) { fluid_settings_setint(s.settings, key, v); };
  num("synth.sample-rate", kRate);
  num("synth.gain", ctx.Float("gain", 0.4f));
  integer("synth.polyphony", 256);
  integer("synth.lock-memory", 0);
  integer("synth.cpu-cores", 1);
  integer("synth.reverb.active", 1);
  num("synth.reverb.room-size", ctx.Float("reverbRoom", 0.6f));
  num("synth.reverb.damp", ctx.Float("reverbDamp", 0.4f));
  num("synth.reverb.width", ctx.Float("reverbWidth", 0.8f) * 100.0);
  num("synth.reverb.level", ctx.Float("reverbLevel", 0.7f));
  const float chorus = ctx.Float("chorusLevel", 1.0f);
  integer("synth.chorus.active", chorus > 0 ? 1 : 0);
  num("synth.chorus.level", chorus);
  num("synth.chorus.depth", ctx.Float("chorusDepth", 6.0f));
  s.synth = new_fluid_synth(s.settings);
  if (!s.synth) ctx.Fail(ctx.recipe, "FluidSynth could not start");
  const int sf = fluid_synth_sfload(s.synth, soundfont, 1);
  if (sf == FLUID_FAILED)
    ctx.Fail(ctx.recipe, std::string("cannot load the soundfont ") + soundfont);
  for (const ScoreTrack& t : score.tracks)
    if (fluid_synth_program_select(s.synth, t.channel, sf, t.bank, t.program) != FLUID_OK)
      throw qe::AssetError(score.file + ":" + std::to_string(t.line) +
                           ": the soundfont has no "
                           "program " +
                           std::to_string(t.program) + " in bank " + std::to_string(t.bank) +
                           " for track \"" + t.name + "\"");

  const size_t length =
      static_cast<size_t>(std::llround(score.beats * score.SecondsPerBeat() * kRate));
  const size_t tail = static_cast<size_t>(std::llround(score.tail * kRate));
  const std::vector<Event> events = ScheduleMusic(score, ctx.seed, length);

  Clip clip;
  clip.channels = 2;
  clip.samples.assign((length + tail) * 2, 0.0f);
  size_t done = 0;
  auto renderTo = [&](size_t frame) {
    frame = std::min(frame, length + tail);
    while (done < frame) {
      const int n = static_cast<int>(std::min<size_t>(frame - done, 4096));
      float* out = clip.samples.data() + done * 2;
      fluid_synth_write_float(s.synth, n, out, 0, 2, out, 1, 2);
      done += n;
    }
  };
  for (const Event& e : events) {
    renderTo(e.frame);
    if (e.kind == kOn)
      fluid_synth_noteon(s.synth, e.channel, e.a, e.b);
    else if (e.kind == kOff)
      fluid_synth_noteoff(s.synth, e.channel, e.a);
    else
      fluid_synth_cc(s.synth, e.channel, e.a, e.b);
  }
  renderTo(length + tail);

  FoldMusicTail(clip, length, loop);
  if (std::getenv("QUILLMERE_MUSIC_ANALYSE")) {
    // The level straight from the synthesiser, before finishing, to balance parts by ear.
    double sum = 0, peak = 0;
    for (float v : clip.samples) sum += double(v) * v, peak = std::max(peak, double(std::fabs(v)));
    std::fprintf(stderr, "%s: synth output rms %.1f dB, peak %.1f dB\n", score.file.c_str(),
                 10 * std::log10(sum / clip.samples.size() + 1e-12), 20 * std::log10(peak + 1e-9));
  }
  return clip;
}

}  // namespace snd
