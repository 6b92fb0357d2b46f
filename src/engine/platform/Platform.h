#pragma once
// Platform services the game asks for: which set-up it runs (desktop or phone), the screen,
// the frame-rate target, never-dim, vibration, quitting, web pages, the per-user data
// directory and whole-file access.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qe {

enum class PlatformKind { Desktop, Phone };

class Platform {
 public:
  PlatformKind kind() const { return kind_; }
  void SetKind(PlatformKind k) { kind_ = k; }
  bool isPhone() const { return kind_ == PlatformKind::Phone; }

  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }
  void SetScreenSize(int w, int h) {
    screenWidth_ = w;
    screenHeight_ = h;
  }

  // The set-up's frame-rate target, held under the player's own cap (--fps) when there is one.
  int targetFrameRate() const {
    return frameRateCap_ > 0 && (targetFrameRate_ <= 0 || targetFrameRate_ > frameRateCap_)
               ? frameRateCap_
               : targetFrameRate_;
  }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  void SetFrameRateCap(int fps) { frameRateCap_ = fps; }
  void SetNeverDim(bool on);
  bool neverDim() const { return neverDim_; }

  // A short buzz; there is no vibration motor on a desktop, so it is only counted there.
  void Vibrate() { ++vibrations_; }
  int vibrationCount() const { return vibrations_; }

  void Quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // Opens an address in the system browser, handing it to the opener as one argument (never
  // through a shell). Only http and https addresses and file:/// addresses of .html pages that
  // lie inside the page folder (after following links) are opened, written in letters,
  // digits, "-._~:/?#[]@&=+" and percent escapes only. Everything else is refused.
  bool OpenURL(const std::string& url);
  const std::string& lastOpenedUrl() const { return lastOpenedUrl_; }
  // Every address asked for since the last call, with whether it was opened, oldest first.
  struct UrlRequest {
    std::string url;
    bool opened = false;
  };
  std::vector<UrlRequest> TakeUrlRequests() { return std::exchange(urlRequests_, {}); }
  void SetOpenUrlEnabled(bool on) { openUrlEnabled_ = on; }
  // The folder of the game's own pages (its assets); unset, no file address is opened.
  void SetPageFolder(std::string dir) { pageFolder_ = std::move(dir); }
  // The file:/// address of an absolute path, every byte but letters, digits, "-._~" and "/"
  // percent-encoded.
  static std::string FileURL(const std::string& absolutePath);

  // The per-user data directory, ending in '/'. --data-dir overrides the platform's own.
  std::string dataDirectory() const;
  void SetDataDirectory(std::string dir) { dataDirOverride_ = std::move(dir); }

  // Makes sure the data directory given by --data-dir is a folder that exists (creating it);
  // false, with one line naming the path, when it is something else or cannot be made. The
  // platform's own folder always passes.
  bool PrepareDataDirectory(std::string* error) const;

  // Whether this run may write the data folder: an advisory lock (flock) on "<data>/.lock"
  // held until the platform goes, so two copies of the game never write over each other's
  // save. In a browser the page decides through the Web Locks API (web/pre.js): one tab is
  // the writer. Taking it again when held is a no-op.
  enum class DataLock {
    Held,           // this run is the folder's only writer
    HeldElsewhere,  // another running copy of the game holds it
    Unavailable,    // the lock file cannot be made (a read-only folder): nobody can write
  };
  DataLock LockDataDirectory(std::string* error);

  // Whole-file access. WriteFile writes a temporary file unique to the process, flushes it to
  // the disk and renames it over the target, so a failed write, a crash or a power loss leaves
  // the previous file or the new one, whole. A temporary's name never collides with anything
  // there, not even a directory of that name.
  static std::optional<std::string> ReadFile(const std::string& path);
  static bool WriteFile(const std::string& path, const std::string& contents, std::string* error);

  // A small file read whole without ever blocking or swallowing memory: anything that is not
  // a regular file (a FIFO, a device, a directory, a link to one of those) is refused before
  // a byte is read, and so is a file over maxBytes.
  struct SmallFile {
    enum Status { Read, Missing, NotAFile, TooLarge, Unreadable };
    Status status = Missing;
    std::string contents;  // when Read
    std::string why;       // otherwise: an English reason ("is a FIFO", "is over 1 MiB" ...)
    bool ok() const { return status == Read; }
  };
  static constexpr size_t kSmallFileLimit = 1 << 20;
  static SmallFile ReadSmallFile(const std::string& path, size_t maxBytes = kSmallFileLimit);

  // Where writes to path should go so a link stays a link: path itself, unless path is a
  // symbolic link to a regular file (its real path) or a dangling one (the path it names).
  // A link to anything else is path itself: it is the link that is bad.
  static std::string WriteTarget(const std::string& path);

  // Deletes the temporaries of path that writers killed mid-write left behind, so they cannot
  // pile up: those of processes no longer running, of a process whose number now belongs to
  // another (its start time differs from the one in the name), and this one's (call it
  // between this process's writes). A directory of such a name goes only when empty. How
  // many went.
  static int RemoveStaleTemporaries(const std::string& path);
  // The start time of a running process (field 22 of /proc/<pid>/stat), or nothing.
  static std::optional<unsigned long long> ProcessStartTime(int pid);

  // Keeps path (whatever it is: a file, a FIFO, a link, a directory; a link is kept as the
  // link) as path.bad-N with the first N not taken, never replacing an earlier copy: a hard
  // link, else a rename, else (a regular file) a whole copy. A copy whose original could not
  // be deleted says so: the original stays where it was. Nothing, with the reason, when no
  // way keeps it.
  struct KeptAside {
    std::string path;              // the copy's name
    bool originalRemains = false;  // a copy was made but path itself could not be removed
  };
  static std::optional<KeptAside> MoveAside(const std::string& path, std::string* error);
  static bool FileExists(const std::string& path);
  static bool DeleteFile(const std::string& path);
  // Called once a file written, kept aside or deleted by the calls above has landed, so a
  // platform whose files live in memory (a browser) can copy them to lasting storage.
  static void SetDataWrittenHook(void (*hook)());

 private:
  PlatformKind kind_ = PlatformKind::Desktop;
  int screenWidth_ = 1280, screenHeight_ = 720;
  int targetFrameRate_ = 60;
  int frameRateCap_ = 0;
  bool neverDim_ = false;
  int vibrations_ = 0;
  bool quitRequested_ = false;
  bool openUrlEnabled_ = true;
  std::string lastOpenedUrl_;
  std::vector<UrlRequest> urlRequests_;
  std::string pageFolder_;
  std::string dataDirOverride_;
  // The data folder's lock, held for the platform's life; closing it lets the lock go.
  struct LockFile {
    int fd = -1;
    LockFile() = default;
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;
    ~LockFile();
  } lock_;
};

}  // namespace qe
