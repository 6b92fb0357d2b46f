#include "engine/platform/Platform.h"

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace qe {

void Platform::SetNeverDim(bool on) {
  neverDim_ = on;
  if (SDL_WasInit(SDL_INIT_VIDEO)) {
    if (on)
      SDL_DisableScreenSaver();
    else
      SDL_EnableScreenSaver();
  }
}

bool Platform::OpenURL(const std::string& url) {
  bool schemeOk = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
  bool clean = url.find_first_of(" \t\r\n\"'`") == std::string::npos;
  if (!schemeOk || !clean) return false;
  lastOpenedUrl_ = url;
  if (!openUrlEnabled_) return true;
  // SDL hands the address to the desktop's opener as a single argument of a new process.
  return SDL_OpenURL(url.c_str()) == 0;
}

std::string Platform::dataDirectory() const {
  if (!dataDirOverride_.empty()) {
    std::string d = dataDirOverride_;
    if (d.back() != '/') d += '/';
    std::error_code ec;
    std::filesystem::create_directories(d, ec);
    return d;
  }
  char* p = SDL_GetPrefPath("Quillmere", "Quillmere");
  if (!p) return "./";
  std::string d = p;
  SDL_free(p);
  return d;
}

std::optional<std::string> Platform::ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return ss.str();
}

bool Platform::WriteFile(const std::string& path, const std::string& contents, std::string* error) {
  std::string tmp = path + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) {
      if (error) *error = "cannot open " + tmp + " for writing";
      return false;
    }
    out << contents;
    out.flush();
    if (!out) {
      if (error) *error = "write to " + tmp + " failed";
      out.close();
      std::remove(tmp.c_str());
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(tmp, path, ec);
  if (ec) {
    if (error) *error = "cannot replace " + path + ": " + ec.message();
    std::remove(tmp.c_str());
    return false;
  }
  return true;
}

bool Platform::FileExists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

bool Platform::DeleteFile(const std::string& path) {
  std::error_code ec;
  return std::filesystem::remove(path, ec);
}

}  // namespace qe
