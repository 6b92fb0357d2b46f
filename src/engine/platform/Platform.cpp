#include "engine/platform/Platform.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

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
  // A temporary of this process's own next to the target, flushed to the disk and then
  // renamed over it: a crash or power loss at any moment leaves the old or the new file
  // whole, and two processes never write into the same temporary.
  static std::atomic<unsigned> serial{0};
  const std::string tmp =
      path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(serial++);
  auto fail = [&](const std::string& what) {
    if (error) *error = what + ": " + std::strerror(errno);
    ::unlink(tmp.c_str());
    return false;
  };
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (error) *error = "cannot create " + tmp + ": " + std::strerror(errno);
    return false;
  }
  const char* p = contents.data();
  size_t left = contents.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ::close(fd);
      return fail("cannot write " + tmp);
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0) {
    ::close(fd);
    return fail("cannot flush " + tmp);
  }
  if (::close(fd) != 0) return fail("cannot close " + tmp);
  if (::rename(tmp.c_str(), path.c_str()) != 0) return fail("cannot replace " + path);
  // The rename itself is only durable once the folder is flushed too.
  const std::string dir = std::filesystem::path(path).parent_path().string();
  const int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

std::optional<std::string> Platform::MoveAside(const std::string& path, std::string* error) {
  for (int n = 1; n < 100000; ++n) {
    const std::string aside = path + ".bad-" + std::to_string(n);
    if (FileExists(aside)) continue;
    // link + unlink never replaces an earlier copy, even if one appears meanwhile.
    if (::link(path.c_str(), aside.c_str()) == 0) {
      ::unlink(path.c_str());
      return aside;
    }
    if (errno == EEXIST) continue;
    if (error) *error = "cannot keep " + path + " as " + aside + ": " + std::strerror(errno);
    return std::nullopt;
  }
  if (error) *error = "too many damaged copies of " + path;
  return std::nullopt;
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
