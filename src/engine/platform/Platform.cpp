#include "engine/platform/Platform.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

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

namespace {

void (*dataWrittenHook)() = nullptr;

void DataWritten() {
  if (dataWrittenHook) dataWrittenHook();
}

bool IsUnreserved(unsigned char c) {
  return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Letters, digits and the few marks an address of the game's needs ("-._~" and
// ":/?#[]@&=+%"); none of the bytes an opener script, a shell or a browser could read as
// something other than part of the address ('$', ';', quotes, spaces, controls ...). A '%'
// must start a well-formed escape.
bool AddressBytesAreSafe(const std::string& url) {
  static const std::string kMarks = ":/?#[]@&=+%";
  for (size_t i = 0; i < url.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(url[i]);
    if (c >= 0x80 || !(IsUnreserved(c) || kMarks.find(static_cast<char>(c)) != std::string::npos))
      return false;
    if (c == '%' && (i + 2 >= url.size() || HexValue(url[i + 1]) < 0 || HexValue(url[i + 2]) < 0))
      return false;
  }
  return true;
}

bool IsWebAddress(const std::string& url) {
  for (const char* scheme : {"https://", "http://"}) {
    const size_t n = std::strlen(scheme);
    // A host must follow: "https://" alone or "https:///x" leads nowhere.
    if (url.compare(0, n, scheme) == 0) return url.size() > n && url[n] != '/';
  }
  return false;
}

// A file:/// address of a .html page inside folder, after following every link.
bool IsOwnPage(const std::string& url, const std::string& folder) {
  const std::string prefix = "file:///";
  if (folder.empty() || url.compare(0, prefix.size(), prefix) != 0) return false;
  if (url.find_first_of("?#") != std::string::npos) return false;
  std::string path;
  for (size_t i = prefix.size() - 1; i < url.size(); ++i) {
    if (url[i] != '%') {
      path += url[i];
      continue;
    }
    const char c = static_cast<char>(HexValue(url[i + 1]) * 16 + HexValue(url[i + 2]));
    // An escaped control byte, slash or backslash hides a path's shape; none is needed.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f || c == '/' || c == '\\') return false;
    path += c;
    i += 2;
  }
  // No "." or ".." step at all, even one that would stay inside.
  for (size_t start = 1; start <= path.size();) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string step = path.substr(start, end - start);
    if (step.empty() || step == "." || step == "..") return false;
    start = end + 1;
  }
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path page = fs::canonical(path, ec);
  if (ec || !fs::is_regular_file(page, ec)) return false;
  const fs::path root = fs::canonical(folder, ec);
  if (ec) return false;
  const fs::path rel = page.lexically_relative(root);
  if (rel.empty() || *rel.begin() == "..") return false;
  const std::string ext = page.extension().string();
  return ext == ".html" || ext == ".htm";
}

}  // namespace

std::string Platform::FileURL(const std::string& absolutePath) {
  static const char* kHex = "0123456789ABCDEF";
  std::string url = "file://";
  for (char ch : absolutePath) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (IsUnreserved(c) || c == '/') {
      url += ch;
    } else {
      url += '%';
      url += kHex[c >> 4];
      url += kHex[c & 15];
    }
  }
  return url;
}

bool Platform::OpenURL(const std::string& url) {
  // Kept bounded: only the console reads these, and a run without it must not grow them.
  if (urlRequests_.size() >= 64) urlRequests_.erase(urlRequests_.begin());
  urlRequests_.push_back({url, false});
  if (!AddressBytesAreSafe(url)) return false;
  if (!IsWebAddress(url) && !IsOwnPage(url, pageFolder_)) return false;
  lastOpenedUrl_ = url;
  if (!openUrlEnabled_) return urlRequests_.back().opened = true;
#ifdef __EMSCRIPTEN__
  // The game's own pages are served beside the page, laid out as in the packed folders:
  // file:///assets/x.html is the page's assets/x.html. Both open in a new tab.
  const std::string address = IsWebAddress(url) ? url : url.substr(std::strlen("file:///"));
  EM_ASM(
      {
        const href = new URL(UTF8ToString($0), document.baseURI).href;
        window.open(href, "_blank", "noopener");
      },
      address.c_str());
  return urlRequests_.back().opened = true;
#else
  // SDL hands the address to the desktop's opener as a single argument of a new process.
  return urlRequests_.back().opened = SDL_OpenURL(url.c_str()) == 0;
#endif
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
  DataWritten();
  return true;
}

int Platform::RemoveStaleTemporaries(const std::string& path) {
  const std::filesystem::path target(path);
  const std::filesystem::path dir = target.has_parent_path() ? target.parent_path() : ".";
  const std::string prefix = target.filename().string() + ".tmp-";
  int removed = 0;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
    const std::string name = e.path().filename().string();
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    char* end = nullptr;
    const long pid = std::strtol(name.c_str() + prefix.size(), &end, 10);
    if (end == name.c_str() + prefix.size() || *end != '-' || pid <= 0) continue;
#ifndef __EMSCRIPTEN__
    // Another running writer's is in use; a dead one's never will be. One with this process's
    // own number is a dead writer's whose number came round again: this process's writes run
    // to the end before the caller goes on. (The browser has one process and no others.)
    if (pid != ::getpid() && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)) continue;
#endif
    if (::unlink(e.path().c_str()) == 0) ++removed;
  }
  if (removed) DataWritten();
  return removed;
}

std::optional<std::string> Platform::MoveAside(const std::string& path, std::string* error) {
  for (int n = 1; n < 100000; ++n) {
    const std::string aside = path + ".bad-" + std::to_string(n);
    if (FileExists(aside)) continue;
    // link + unlink never replaces an earlier copy, even if one appears meanwhile.
    if (::link(path.c_str(), aside.c_str()) == 0) {
      ::unlink(path.c_str());
      DataWritten();
      return aside;
    }
    if (errno == EEXIST) continue;
#ifdef __EMSCRIPTEN__
    // The browser's file system has no hard links; the game is its only writer, so a rename
    // to the name just found free cannot replace a copy.
    if (::rename(path.c_str(), aside.c_str()) == 0) {
      DataWritten();
      return aside;
    }
#endif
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
  const bool removed = std::filesystem::remove(path, ec);
  if (removed) DataWritten();
  return removed;
}

void Platform::SetDataWrittenHook(void (*hook)()) {
  dataWrittenHook = hook;
}

}  // namespace qe
