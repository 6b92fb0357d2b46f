#pragma once
// Runs a part of a test as the unprivileged user 65534 in a forked child: the suite runs as
// root in CI, and file modes and owners do not bind root. The child's failures come back as
// text (empty: none), since the child's own test assertions would never be seen.
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace testsupport {

constexpr uid_t kNobody = 65534;

inline std::string AsNobody(const std::function<std::string()>& body) {
  int out[2];
  if (::pipe(out) != 0) return "cannot make a pipe";
  const pid_t child = ::fork();
  if (child < 0) return "cannot fork";
  if (child == 0) {
    ::close(out[0]);
    std::string failures;
    if (::setgroups(0, nullptr) != 0 || ::setresgid(kNobody, kNobody, kNobody) != 0 ||
        ::setresuid(kNobody, kNobody, kNobody) != 0)
      failures = "cannot become user 65534";
    else
      failures = body();
    for (size_t done = 0; done < failures.size();) {
      const ssize_t n = ::write(out[1], failures.data() + done, failures.size() - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    ::_exit(0);
  }
  ::close(out[1]);
  std::string failures;
  char buf[4096];
  for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) failures.append(buf, n);
  ::close(out[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status))
    failures += " (the child died with signal " + std::to_string(WTERMSIG(status)) + ")";
  return failures;
}

// Collects a child's failures: Check(cond, "what") appends what when cond is false.
struct ChildChecks {
  std::string failures;
  void Check(bool ok, const std::string& what) {
    if (!ok) failures += what + "; ";
  }
};

}  // namespace testsupport
