// Renders every sound of the game from its recipe under assets/sounds/ into WAV files.
// Run by the build; a clip whose recipe, source files and renderer are unchanged since its
// last render is kept as it is, so a rebuild only renders what changed.
//
//   quillmere-sounds --recipes DIR|FILE --out DIR [--only NAME] [--force] [--stats]
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Finish.h"
#include "Recipe.h"
#include "Wav.h"

namespace fs = std::filesystem;

namespace {

// Passing an earlier result as h continues that hash, so Fnv(b, Fnv(a)) equals Fnv(a + b). The
// clip keys are chained this way.
uint64_t Fnv(const std::string& s, uint64_t h = 1469598103934665603ull) {
  for (unsigned char c : s) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

// A file that cannot be opened reads as an empty string, so a missing key file never matches a
// key.
std::string ReadFile(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// The pointers lead into main's docs vector, which must stay alive and unmoved until the workers
// are joined.
struct Job {
  const qe::JsonDocument* doc;
  const qe::Json* recipe;
  std::string name;
  std::string kind;
  uint64_t key;
};

}  // namespace

// Works in two phases: one thread reads and checks all recipes into jobs, then a pool renders
// them. Returns 2 for bad usage, 1 for a failure and 0 otherwise.
int main(int argc, char** argv) {
  fs::path recipes, out;
  std::string only;
  bool force = false, stats = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--recipes" && i + 1 < argc)
      recipes = argv[++i];
    else if (a == "--out" && i + 1 < argc)
      out = argv[++i];
    else if (a == "--only" && i + 1 < argc)
      only = argv[++i];
    else if (a == "--force")
      force = true;
    else if (a == "--stats")
      stats = true;
    else {
      std::cerr << "usage: quillmere-sounds --recipes DIR --out DIR [--only NAME] [--force] "
                   "[--stats]\n";
      return 2;
    }
  }
  if (recipes.empty() || out.empty()) {
    std::cerr << "quillmere-sounds: --recipes and --out are required\n";
    return 2;
  }
  std::error_code ec;
  fs::create_directories(out, ec);
  if (ec) {
    std::cerr << "quillmere-sounds: cannot create " << out << ": " << ec.message() << "\n";
    return 1;
  }
  // The renderer itself is part of every clip's key: a changed tool renders everything anew.
  const uint64_t toolKey = Fnv(ReadFile("/proc/self/exe"));

  // A folder of recipe files, or one file (handy while working on one set of sounds).
  std::vector<fs::path> files;
  if (fs::is_regular_file(recipes))
    files.push_back(recipes);
  else
    for (auto& e : fs::recursive_directory_iterator(recipes, ec))
      if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
  // Directory order is unspecified; sorting makes the job order, and which of two duplicates is
  // reported, repeatable.
  std::sort(files.begin(), files.end());

  std::vector<qe::JsonDocument> docs;
  std::vector<Job> jobs;
  std::set<std::string> names;
  try {
    // All documents are loaded before the first job is made, because a growing vector would move
    // the elements that jobs point to.
    docs.reserve(files.size());
    for (const fs::path& p : files) docs.push_back(qe::JsonDocument::Load(p.string()));
    for (const qe::JsonDocument& doc : docs) {
      doc.CheckKeys(doc.root(), {"clips"}, "a sound recipe file");
      const qe::Json& clips = doc.Require(doc.root(), "clips");
      if (!clips.is_array()) doc.Fail(clips, "\"clips\" must be a list of recipes");
      for (const qe::Json& r : clips) {
        if (!r.is_object()) doc.Fail(r, "a recipe must be an object");
        std::string name = doc.String(r, "name", "");
        std::string kind = doc.String(r, "kind", "");
        if (name.empty()) doc.Fail(r, "a recipe needs a \"name\"");
        if (name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") != std::string::npos)
          doc.Fail(r["name"], "clip name \"" + name + "\" may use only a-z, 0-9 and _");
        if (kind != "effect" && kind != "loop" && kind != "music")
          doc.Fail(r, "\"kind\" must be \"effect\", \"loop\" or \"music\"");
        // The name decides the output paths, so two clips sharing one would overwrite each other's
        // WAV and key.
        if (!names.insert(name).second) doc.Fail(r["name"], "a second clip named \"" + name + "\"");
        // The key starts from the tool's hash, then takes in the recipe's text and each source's
        // bytes, so a change in any of them gives a new key.
        uint64_t key = Fnv(r.dump(), toolKey);
        if (r.contains("sources")) {
          const qe::Json& srcs = r["sources"];
          if (!srcs.is_array()) doc.Fail(srcs, "\"sources\" must be a list of file names");
          for (const qe::Json& s : srcs) {
            if (!s.is_string()) doc.Fail(s, "a source must be a file name");
            fs::path sp = fs::path(doc.source()).parent_path() / s.get<std::string>();
            if (!fs::is_regular_file(sp)) doc.Fail(s, "no such file " + sp.string());
            key = Fnv(ReadFile(sp), key);
          }
        }
        // The filter comes after the checks, so a mistake in another recipe still stops a run with
        // --only.
        if (only.empty() || only == name) jobs.push_back({&doc, &r, name, kind, key});
      }
    }
  } catch (const qe::AssetError& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }

  std::mutex outMutex;
  std::atomic<size_t> next{0};
  std::atomic<bool> failed{false};
  std::atomic<int> rendered{0};
  // Each worker runs this until the jobs run out. The atomic counter hands every index to one
  // worker only, so no two write the same clip.
  auto work = [&]() {
    // After a failure no new clip is started, but those already under way in other workers are
    // completed.
    for (size_t i; (i = next++) < jobs.size() && !failed;) {
      const Job& j = jobs[i];
      const fs::path wav = out / (j.name + ".wav"), keyFile = out / (j.name + ".key");
      const std::string keyText = std::to_string(j.key);
      // --stats also renders unchanged clips, since the measurements are taken from the samples in
      // memory.
      if (!force && !stats && fs::exists(wav) && ReadFile(keyFile) == keyText) continue;
      try {
        // The seed depends on the name alone, so editing a recipe or adding clips leaves the noise
        // of this one as it was.
        snd::RenderContext ctx{*j.doc, *j.recipe, fs::path(j.doc->source()).parent_path(),
                               Fnv(j.name)};
        snd::Clip clip = j.kind == "effect" ? snd::RenderEffect(ctx)
                         : j.kind == "loop" ? snd::RenderLoop(ctx)
                                            : snd::RenderMusic(ctx);
        if (clip.frames() == 0) ctx.Fail(*j.recipe, "recipe \"" + j.name + "\" rendered no sound");
        snd::Finish(clip, ctx);
        std::string err;
        if (!snd::WriteWav(wav.string(), clip, &err)) {
          std::lock_guard<std::mutex> l(outMutex);
          std::cerr << "quillmere-sounds: " << err << "\n";
          failed = true;
          continue;
        }
        // Written only once the WAV is in place. If a run stops earlier, a changed clip still has
        // its old key or none, and the next run renders it again.
        std::ofstream(keyFile, std::ios::trunc) << keyText;
        ++rendered;
        if (stats) {
          std::lock_guard<std::mutex> l(outMutex);
          std::cout << snd::FormatStats(j.name, snd::Measure(clip, ctx.Bool("loop", false)),
                                        ctx.Bool("loop", false))
                    << "\n";
        }
      } catch (const std::exception& e) {
        // An exception leaving a thread function would end the whole process, so it becomes a
        // message and the failed flag.
        std::lock_guard<std::mutex> l(outMutex);
        std::cerr << e.what() << "\n";
        failed = true;
      }
    }
  };
  // hardware_concurrency may return 0 when the count is unknown: 0 gives one worker, 4 gives four
  // and 16 gives eight.
  unsigned n = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < n; ++t) pool.emplace_back(work);
  // The workers use main's locals by reference, so all must finish before the result is read and
  // main returns.
  for (auto& t : pool) t.join();
  // Clips completed before the failure keep their WAV and key, so a later plain run skips them if
  // nothing changed.
  if (failed) return 1;
  if (!stats && rendered > 0) std::cout << "quillmere-sounds: rendered " << rendered << " clips\n";
  return 0;
}
