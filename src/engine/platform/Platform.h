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

  // Whole-file access. WriteFile writes a temporary file unique to the process, flushes it to
  // the disk and renames it over the target, so a failed write, a crash or a power loss leaves
  // the previous file or the new one, whole.
  static std::optional<std::string> ReadFile(const std::string& path);
  static bool WriteFile(const std::string& path, const std::string& contents, std::string* error);
  // Deletes the temporaries of path that writers killed mid-write left behind (those of
  // processes no longer running, and this one's: call it between this process's writes), so
  // they cannot pile up; how many went.
  static int RemoveStaleTemporaries(const std::string& path);
  // Renames path to path.bad-N with the first N not taken, never replacing an earlier copy;
  // the new name, or nothing (with the reason).
  static std::optional<std::string> MoveAside(const std::string& path, std::string* error);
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
};

}  // namespace qe
