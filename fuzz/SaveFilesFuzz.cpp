// The file-system side of loading the save: the input's bytes lay out a small data folder (the
// save as a file, a FIFO, a link in or out of the folder, a dangling link, a folder; earlier
// kept copies, temporaries, a read-only folder) in a temporary folder, then the loader's file
// steps run as the game runs them: resolve a link, clear stale temporaries, read without
// blocking, keep a bad entry aside (or switch saving off), save again. Checked: nothing beside
// the folder and a linked save's own file is touched, and nothing that was there is lost: each
// entry is still in its place or kept whole as a .bad-N beside it, and a save replaced by the
// next save held a whole record that the new one repeats.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>

#include "engine/platform/Platform.h"
#include "game/save/SaveFile.h"

namespace {

namespace fs = std::filesystem;

struct Entry {
  char kind = '?';     // f file, p FIFO, l link, d folder
  std::string detail;  // a file's bytes, a link's target
};

std::optional<Entry> Look(const fs::path& p) {
  struct stat st;
  if (::lstat(p.c_str(), &st) != 0) return std::nullopt;
  Entry e;
  if (S_ISREG(st.st_mode)) {
    e.kind = 'f';
    std::ifstream in(p, std::ios::binary);
    e.detail.assign(std::istreambuf_iterator<char>(in), {});
  } else if (S_ISFIFO(st.st_mode)) {
    e.kind = 'p';
  } else if (S_ISLNK(st.st_mode)) {
    e.kind = 'l';
    std::error_code ec;
    e.detail = fs::read_symlink(p, ec).string();
  } else if (S_ISDIR(st.st_mode)) {
    e.kind = 'd';
  }
  return e;
}

bool Same(const std::optional<Entry>& a, const Entry& b) {
  return a && a->kind == b.kind && a->detail == b.detail;
}

std::map<fs::path, Entry> Snapshot(const fs::path& dir) {
  std::map<fs::path, Entry> all;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec))
    if (auto seen = Look(e.path())) all[e.path()] = *seen;
  return all;
}

// The next input byte, or 0 once they run out.
struct Reader {
  const uint8_t* data;
  size_t size, at = 0;
  uint8_t Next() { return at < size ? data[at++] : 0; }
  std::string Rest() {
    std::string s(reinterpret_cast<const char*>(data + at), size - at);
    at = size;
    return s;
  }
};

void WriteBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fs::path base = [] {
    std::string t = (fs::temp_directory_path() / "quillmere-save-files-fuzz-XXXXXX").string();
    if (!::mkdtemp(t.data())) __builtin_trap();
    return fs::path(t);
  }();
  const fs::path root = base / "case";
  std::error_code ec;
  fs::permissions(root / "data", fs::perms::owner_all, ec);
  fs::remove_all(root, ec);
  const fs::path dir = root / "data", outside = root / "outside";
  fs::create_directories(dir);
  fs::create_directories(outside);
  // Something that must never change, beside the folder.
  WriteBytes(outside / "neighbour.txt", "not the game's");
  const fs::path save = dir / "GlobalGameInformation_0.json";

  Reader in{data, size};
  const uint8_t kind = in.Next() % 11;
  const uint8_t extras = in.Next();
  const uint8_t sizeClass = in.Next() % 4;
  const std::string bytes = in.Rest();
  auto fileWith = [&](const fs::path& p) {
    WriteBytes(p, bytes);
    // A file past the read limit, kept sparse.
    if (sizeClass == 3) fs::resize_file(p, qe::Platform::kSmallFileLimit + 1 + bytes.size(), ec);
  };
  switch (kind) {
    case 0:
      fileWith(save);
      break;
    case 1:
      ::mkfifo(save.c_str(), 0644);
      break;
    case 2:
      fileWith(dir / "real.json"), fs::create_symlink("real.json", save, ec);
      break;
    case 3:
      fileWith(outside / "synced.json"), fs::create_symlink(outside / "synced.json", save, ec);
      break;
    case 4:
      fs::create_symlink(outside / "not-yet.json", save, ec);
      break;
    case 5:
      fs::create_directory(save);
      break;
    case 6:
      fs::create_directory(save), fileWith(save / "inside");
      break;
    case 7:
      ::mkfifo((outside / "fifo").c_str(), 0644);
      fs::create_symlink(outside / "fifo", save, ec);
      break;
    case 8:
      fs::create_symlink(outside, save, ec);
      break;
    case 9:
      fs::create_symlink("/dev/zero", save, ec);
      break;
    default:
      break;  // no save yet
  }
  if (extras & 1) WriteBytes(save.string() + ".bad-1", "an earlier copy");
  if (extras & 2) fs::create_directory(save.string() + ".bad-2", ec);
  // Temporaries of a writer long gone (no process has number 2^22 + 1 on a stock system),
  // as a file and as folders, empty and not.
  const std::string gone = save.string() + ".tmp-4194305-";
  if (extras & 4) WriteBytes(gone + "7", "{\"gold\":");
  if (extras & 8) fs::create_directory(gone + "s1-0", ec);
  if (extras & 16) fs::create_directories(gone + "s1-1/kept", ec);
  const bool readOnly = extras & 32;

  const auto before = Snapshot(dir);
  const auto beforeOutside = Snapshot(outside);
  if (readOnly) fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec, ec);

  // The loader's file steps, as the game takes them.
  const std::string target = qe::Platform::WriteTarget(save.string());
  qe::Platform::RemoveStaleTemporaries(target);
  const qe::Platform::SmallFile file = qe::Platform::ReadSmallFile(target);
  bool mayWrite = true;
  std::optional<std::string> loaded;  // the record read, as the game writes it back
  game::GlobalGameInformationToSave record;
  std::string why;
  if (file.ok() && !file.contents.empty() && game::ParseSave(file.contents, record, &why)) {
    game::ClampLoadedRecord(record);
    loaded = game::SaveToJson(record);
  } else if (file.status != qe::Platform::SmallFile::Missing &&
             !(file.ok() && file.contents.empty())) {
    mayWrite = qe::Platform::MoveAside(target, &why).has_value();
  }
  if (mayWrite) qe::Platform::WriteFile(target, game::SaveToJson(record), &why);
  fs::permissions(dir, fs::perms::owner_all, ec);

  // Nothing lost: each entry (temporaries aside) is in its place, or kept whole beside it, or
  // it is the save the game just wrote again, holding what it held.
  auto accounted = [&](const fs::path& p, const Entry& was) {
    // A dead writer's temporaries may go, but never a folder with something in it.
    if (p.filename().string().find(".tmp-") != std::string::npos && p != gone + "s1-1") return true;
    if (Same(Look(p), was)) return true;
    for (int n = 1; n < 8; ++n)
      if (Same(Look(p.string() + ".bad-" + std::to_string(n)), was)) return true;
    if (p == fs::path(target) && was.kind == 'f') {
      const auto now = Look(p);
      const bool empty = was.detail.empty();
      return now && now->kind == 'f' && (loaded ? now->detail == *loaded : empty);
    }
    return false;
  };
  for (const auto& [p, was] : before)
    if (!accounted(p, was)) __builtin_trap();
  for (const auto& [p, was] : beforeOutside)
    if (!accounted(p, was)) __builtin_trap();
  if (!Same(Look(outside / "neighbour.txt"), Entry{'f', "not the game's"})) __builtin_trap();
  // Beside the folder, only the linked save's own file (and its kept copies) may be new.
  for (const auto& [p, now] : Snapshot(outside)) {
    if (beforeOutside.count(p)) continue;
    const std::string name = p.string();
    if (name != target && name.rfind(target + ".bad-", 0) != 0) __builtin_trap();
  }
  // The save's place holds the new record, unless saving could not go on.
  if (mayWrite && !readOnly) {
    const auto now = Look(target);
    if (!now || now->kind != 'f') __builtin_trap();
  }
  return 0;
}
