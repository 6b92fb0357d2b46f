#pragma once
// The scratch folder a test tool plays its game in. The tools empty it at start and delete it
// at the end, so they only ever take a folder they made themselves: a new one, an empty one, or
// one that still carries the mark an earlier run of a tool left in it. Anything else (a real
// save folder given by mistake) is refused before a single file is touched.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace tools {

// The file that marks a folder as a tool's own scratch folder.
inline const std::string kToolFolderMark = ".quillmere-tool-folder";

class ToolFolder {
 public:
  // Takes dir for the tool named tool; false (with the reason in *why) when dir is not the
  // tool's to take.
  bool Claim(const std::filesystem::path& dir, const std::string& tool, std::string* why) {
    namespace fs = std::filesystem;
    std::error_code ec;
    dir_ = dir;
    const fs::file_status st = fs::symlink_status(dir, ec);
    if (fs::exists(st)) {
      if (fs::is_symlink(st) || !fs::is_directory(st)) {
        *why = dir.string() + " is not a folder of its own (a file or a link): refusing to use it";
        return false;
      }
      bool empty = true, marked = false;
      for (const auto& e : fs::directory_iterator(dir, ec)) {
        if (e.path().filename() == kToolFolderMark && e.is_regular_file(ec)) {
          marked = true;
        } else {
          empty = false;
        }
      }
      if (ec) {
        *why = "cannot list " + dir.string() + ": " + ec.message();
        return false;
      }
      if (!empty && !marked) {
        *why = dir.string() + " holds files that no test tool made (it has no " + kToolFolderMark +
               " mark): refusing to empty it; name a new or empty folder";
        return false;
      }
      // An earlier run's leftovers go; the folder itself stays ours to delete if it was.
      for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.path().filename() != kToolFolderMark) fs::remove_all(e.path(), ec);
      made_ = marked;
    } else {
      if (!fs::create_directories(dir, ec)) {
        *why = "cannot make " + dir.string() + ": " + ec.message();
        return false;
      }
      made_ = true;
    }
    std::ofstream(dir / kToolFolderMark) << tool << "\n";
    if (!fs::exists(dir / kToolFolderMark, ec)) {
      *why = "cannot write the mark in " + dir.string();
      return false;
    }
    claimed_ = true;
    return true;
  }

  // Deletes what the tool made: the whole folder when it made it, else only what is inside.
  void Release() {
    namespace fs = std::filesystem;
    if (!claimed_) return;
    claimed_ = false;
    std::error_code ec;
    if (made_) {
      fs::remove_all(dir_, ec);
      return;
    }
    for (const auto& e : fs::directory_iterator(dir_, ec)) fs::remove_all(e.path(), ec);
  }

  ~ToolFolder() { Release(); }

  const std::filesystem::path& path() const { return dir_; }

 private:
  std::filesystem::path dir_;
  bool claimed_ = false;
  bool made_ = false;
};

}  // namespace tools
