#pragma once
// Runs a part of a test as if the disk were full: files may not grow past a few bytes. A
// file-size limit stands in for the disk, and it binds root too.
#include <sys/resource.h>

#include <csignal>
#include <cstddef>

namespace testsupport {

template <typename Body>
void OnAFullDisk(Body&& body, rlim_t bytes = 16) {
  struct rlimit old;
  ::getrlimit(RLIMIT_FSIZE, &old);
  auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit tiny = old;
  tiny.rlim_cur = bytes;
  ::setrlimit(RLIMIT_FSIZE, &tiny);
  body();
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldSignal);
}

}  // namespace testsupport
