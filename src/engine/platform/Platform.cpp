#include "engine/platform/Platform.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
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

bool Platform::PrepareDataDirectory(std::string* error) const {
  if (dataDirOverride_.empty()) return true;
  namespace fs = std::filesystem;
  const fs::path d = dataDirOverride_;
  std::error_code ec;
  const fs::file_status st = fs::status(d, ec);
  if (fs::exists(st) && !fs::is_directory(st)) {
    if (error) *error = "the data folder " + d.string() + " is not a folder";
    return false;
  }
  if (!fs::exists(st) && !fs::create_directories(d, ec) && !fs::is_directory(d)) {
    if (error)
      *error = "cannot create the data folder " + d.string() + ": " +
               (ec ? ec.message() : std::string("it did not appear"));
    return false;
  }
  return true;
}

Platform::LockFile::~LockFile() {
  if (fd >= 0) ::close(fd);
}

Platform::DataLock Platform::LockDataDirectory(std::string* error) {
#ifdef __EMSCRIPTEN__
  // The page asked the browser for the writer's lock before the game started; a page that
  // could not ask (no Web Locks) is taken as the only tab. The test avoids a triple '=':
  // clang-format splits it, and the split is no longer JavaScript.
  (void)error;
  return EM_ASM_INT({ return Module.quillmereSaveWriter == false ? 0 : 1; })
             ? DataLock::Held
             : DataLock::HeldElsewhere;
#else
  if (lock_.fd >= 0) return DataLock::Held;
  const std::string path = dataDirectory() + ".lock";
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  // A lock file this user cannot write (another's) still locks when opened for reading.
  if (fd < 0) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) {
    if (error) *error = "cannot open " + path + ": " + std::strerror(errno);
    return DataLock::Unavailable;
  }
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    const int e = errno;
    ::close(fd);
    if (e == EWOULDBLOCK) return DataLock::HeldElsewhere;
    if (error) *error = "cannot lock " + path + ": " + std::strerror(e);
    return DataLock::Unavailable;
  }
  lock_.fd = fd;
  return DataLock::Held;
#endif
}

std::optional<std::string> Platform::ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return ss.str();
}

namespace {

const char* KindOf(mode_t mode) {
  if (S_ISFIFO(mode)) return "is a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device";
  if (S_ISDIR(mode)) return "is a folder";
  if (S_ISSOCK(mode)) return "is a socket";
  return "is not a regular file";
}

std::string SizeLimitText(size_t maxBytes) {
  return maxBytes % (1 << 20) == 0 ? std::to_string(maxBytes >> 20) + " MiB"
                                   : std::to_string(maxBytes) + " bytes";
}

}  // namespace

Platform::SmallFile Platform::ReadSmallFile(const std::string& path, size_t maxBytes) {
  SmallFile f;
  auto fail = [&f](SmallFile::Status s, std::string why) {
    f.status = s;
    f.why = std::move(why);
    return f;
  };
  auto cannot = [&](int e) {
    if (e == ENOENT || e == ENOTDIR) return fail(SmallFile::Missing, "does not exist");
    return fail(SmallFile::Unreadable, std::string("cannot be read (") + std::strerror(e) + ")");
  };
  // Looked at before opening: opening a FIFO or a device can block or act on the device.
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return cannot(errno);
  if (!S_ISREG(st.st_mode)) return fail(SmallFile::NotAFile, KindOf(st.st_mode));
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return cannot(errno);
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  // And again on what was opened, which may have been swapped for something else meanwhile.
  if (::fstat(fd, &st) != 0) return cannot(errno);
  if (!S_ISREG(st.st_mode)) return fail(SmallFile::NotAFile, KindOf(st.st_mode));
  const std::string tooLarge = "is larger than " + SizeLimitText(maxBytes);
  if (static_cast<unsigned long long>(st.st_size) > maxBytes)
    return fail(SmallFile::TooLarge, tooLarge);
  // At most one byte past the limit: a file that grew since fstat is still refused whole.
  std::string text(std::min<size_t>(static_cast<size_t>(st.st_size), maxBytes) + 1, '\0');
  size_t got = 0;
  for (;;) {
    if (got == text.size()) {
      if (got > maxBytes) return fail(SmallFile::TooLarge, tooLarge);
      text.resize(std::min(maxBytes + 1, text.size() * 2));
    }
    const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return cannot(errno);
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  text.resize(got);
  f.status = SmallFile::Read;
  f.contents = std::move(text);
  return f;
}

std::string Platform::WriteTarget(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  if (char* real = ::realpath(path.c_str(), nullptr)) {
    const std::string target = real;
    std::free(real);
    return ::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? target : path;
  }
  if (errno != ENOENT) return path;
  // A dangling link: the path it names (through any further links), where the first save
  // will create the file.
  namespace fs = std::filesystem;
  fs::path p = path;
  for (int hops = 0; hops < 40; ++hops) {
    if (::lstat(p.c_str(), &st) != 0) return errno == ENOENT ? p.lexically_normal().string() : path;
    if (!S_ISLNK(st.st_mode)) return path;
    std::error_code ec;
    const fs::path next = fs::read_symlink(p, ec);
    if (ec) return path;
    p = next.is_absolute() ? next : p.parent_path() / next;
  }
  return path;
}

namespace {

// What this process's temporaries carry besides its number, so a later process given the
// same number cannot be mistaken for it: its start time, or (no /proc) a random token.
const std::string& TemporaryToken() {
  static const std::string token = [] {
    if (auto start = Platform::ProcessStartTime(static_cast<int>(::getpid())))
      return "s" + std::to_string(*start);
    unsigned char bytes[8] = {};
    if (::getentropy(bytes, sizeof bytes) != 0) {
      const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
      std::memcpy(bytes, &now, std::min(sizeof bytes, sizeof now));
    }
    static const char* kHex = "0123456789abcdef";
    std::string t = "r";
    for (unsigned char b : bytes) {
      t += kHex[b >> 4];
      t += kHex[b & 15];
    }
    return t;
  }();
  return token;
}

// A rename or a new name is only durable once its folder is flushed too.
void SyncFolderOf(const std::string& path) {
  const std::string dir = std::filesystem::path(path).parent_path().string();
  const int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
}

// Writes all n bytes, through interruptions and short writes; 0, or the errno.
int WriteAll(int fd, const char* p, size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return w < 0 ? errno : EIO;
    p += w;
    n -= static_cast<size_t>(w);
  }
  return 0;
}

}  // namespace

bool Platform::WriteFile(const std::string& path, const std::string& contents, std::string* error) {
  // A temporary of this process's own next to the target, flushed to the disk and then
  // renamed over it: a crash or power loss at any moment leaves the old or the new file
  // whole, and two processes never write into the same temporary.
  static std::atomic<unsigned> serial{0};
  const std::string stem =
      path + ".tmp-" + std::to_string(::getpid()) + "-" + TemporaryToken() + "-";
  std::string tmp;
  int fd = -1;
  // Something already bearing the name (a directory left there, say) only moves us on.
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    tmp = stem + std::to_string(serial++);
    fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    if (error) *error = "cannot create " + tmp + ": " + std::strerror(errno);
    return false;
  }
  auto fail = [&](const std::string& what) {
    if (error) *error = what + ": " + std::strerror(errno);
    ::unlink(tmp.c_str());
    return false;
  };
  if (const int e = WriteAll(fd, contents.data(), contents.size())) {
    ::close(fd);
    errno = e;
    return fail("cannot write " + tmp);
  }
  if (::fsync(fd) != 0) {
    ::close(fd);
    return fail("cannot flush " + tmp);
  }
  if (::close(fd) != 0) return fail("cannot close " + tmp);
  if (::rename(tmp.c_str(), path.c_str()) != 0) return fail("cannot replace " + path);
  SyncFolderOf(path);
  DataWritten();
  return true;
}

std::optional<unsigned long long> Platform::ProcessStartTime(int pid) {
#ifdef __EMSCRIPTEN__
  (void)pid;
  return std::nullopt;
#else
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!in || !std::getline(in, line)) return std::nullopt;
  // The name in parentheses may hold spaces and parentheses itself: count from the last ')'.
  const size_t close = line.rfind(')');
  if (close == std::string::npos) return std::nullopt;
  std::istringstream fields(line.substr(close + 1));
  std::string field;
  for (int n = 3; n <= 22; ++n)
    if (!(fields >> field)) return std::nullopt;
  char* end = nullptr;
  const unsigned long long start = std::strtoull(field.c_str(), &end, 10);
  if (end == field.c_str() || *end) return std::nullopt;
  return start;
#endif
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
    // <pid>-<serial> (older games), <pid>-s<start time>-<serial> or <pid>-r<token>-<serial>.
    const char* p = name.c_str() + prefix.size();
    char* end = nullptr;
    const long pid = std::strtol(p, &end, 10);
    if (end == p || *end != '-' || pid <= 0) continue;
    const char* rest = end + 1;
    const char kind = *rest;
    std::optional<unsigned long long> startInName;
    if (kind == 's') {
      const unsigned long long start = std::strtoull(rest + 1, &end, 10);
      if (end == rest + 1 || *end != '-') continue;
      startInName = start;
    } else if (kind == 'r') {
      if (!std::strchr(rest, '-')) continue;
    } else if (!std::isdigit(static_cast<unsigned char>(kind))) {
      continue;
    }
#ifndef __EMSCRIPTEN__
    // Another running writer's is in use; a dead one's never will be. One with this process's
    // own number is a dead writer's whose number came round again: this process's writes run
    // to the end before the caller goes on. A live process whose start time is not the one
    // in the name is another process given a dead writer's number. (The browser has one
    // process and no others.)
    if (pid != ::getpid() && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)) {
      if (!startInName) continue;
      const auto start = ProcessStartTime(static_cast<int>(pid));
      if (!start || *start == *startInName) continue;
    }
#endif
    struct stat st;
    if (::lstat(e.path().c_str(), &st) != 0) continue;
    // A directory of that name goes only when empty; a full one is left for the player, and
    // the writer's names step round it.
    if (S_ISDIR(st.st_mode) ? ::rmdir(e.path().c_str()) == 0 : ::unlink(e.path().c_str()) == 0)
      ++removed;
  }
  if (removed) DataWritten();
  return removed;
}

namespace {

// A whole copy of the regular file (or link) at path as aside, flushed; 0, or the errno.
// EEXIST: aside appeared meanwhile, try the next name.
int CopyAside(const std::string& path, const std::string& aside) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return errno;
  if (S_ISLNK(st.st_mode)) {
    std::error_code ec;
    const std::filesystem::path to = std::filesystem::read_symlink(path, ec);
    if (ec) return ec.value();
    return ::symlink(to.c_str(), aside.c_str()) == 0 ? 0 : errno;
  }
  if (!S_ISREG(st.st_mode)) return ENOTSUP;
  const int in = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (in < 0) return errno;
  if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(in);
    return ENOTSUP;
  }
  // Only the player reads a kept copy; it may hold what another user kept private.
  const int out = ::open(aside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (out < 0) {
    const int e = errno;
    ::close(in);
    return e;
  }
  int result = 0;
  long long copied = 0;
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(in, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      result = errno;
      break;
    }
    if (n == 0) break;
    if ((result = WriteAll(out, buf, static_cast<size_t>(n)))) break;
    copied += n;
  }
  if (!result && copied < static_cast<long long>(st.st_size)) result = EIO;  // not whole
  if (!result && ::fsync(out) != 0) result = errno;
  if (::close(out) != 0 && !result) result = errno;
  ::close(in);
  if (result) ::unlink(aside.c_str());
  return result;
}

}  // namespace

std::optional<Platform::KeptAside> Platform::MoveAside(const std::string& path,
                                                       std::string* error) {
  auto failed = [&](std::string why) {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  auto kept = [](std::string aside, bool remains) {
    SyncFolderOf(aside);
    DataWritten();
    return std::optional<KeptAside>(KeptAside{std::move(aside), remains});
  };
  for (int n = 1; n < 100000; ++n) {
    const std::string aside = path + ".bad-" + std::to_string(n);
    struct stat st;
    if (::lstat(aside.c_str(), &st) == 0) continue;
    // Each way below fails rather than replace an earlier copy that appears meanwhile. A
    // link is tried first: the file never leaves its name until its copy has one.
    if (::link(path.c_str(), aside.c_str()) == 0) {
      const bool remains = ::unlink(path.c_str()) != 0;
      return kept(aside, remains);
    }
    if (errno == EEXIST) continue;
    if (errno == ENOENT) return failed("cannot keep " + path + ": it is gone");
    const std::string linkError = std::strerror(errno);
    // Refused (another user's file, a file system without hard links, a directory): a rename
    // that may not replace anything.
#ifdef __EMSCRIPTEN__
    // The browser's file system has no hard links and no RENAME_NOREPLACE; the game is its
    // only writer, so a rename to the name just found free cannot replace a copy.
    if (::rename(path.c_str(), aside.c_str()) == 0) return kept(aside, false);
#else
    if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0)
      return kept(aside, false);
    if (errno == EEXIST) continue;
#endif
    const std::string renameError = std::strerror(errno);
    // Renaming refused too (or unknown to the file system): a whole copy, and the original
    // deleted only once the copy is whole.
    const int copyError = CopyAside(path, aside);
    if (copyError == EEXIST) continue;
    if (copyError == 0) {
      const bool remains = ::unlink(path.c_str()) != 0;
      return kept(aside, remains);
    }
    return failed("cannot keep " + path + " as " + aside + " (link: " + linkError +
                  "; rename: " + renameError + "; copy: " + std::strerror(copyError) + ")");
  }
  return failed("too many damaged copies of " + path);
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
