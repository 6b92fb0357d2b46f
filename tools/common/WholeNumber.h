#pragma once
// The tools' counts and seeds: digits only, within a range, so a typing slip is an error and
// never a run of zero rounds that passes.
#include <CLI/CLI.hpp>
#include <string>

namespace tools {

// A whole number from lo to hi, written in digits only ("abc", "5x", "-1" and "1e3" are refused).
inline CLI::Validator WholeNumber(long long lo, long long hi) {
  return CLI::Validator(
      [=](std::string& v) -> std::string {
        const std::string range = "a whole number from " + std::to_string(lo) + " to " +
                                  std::to_string(hi) + " (got '" + v + "')";
        if (v.empty() || v.size() > 18 || v.find_first_not_of("0123456789") != std::string::npos)
          return range;
        const long long n = std::stoll(v);
        return n < lo || n > hi ? range : std::string();
      },
      "N");
}

}  // namespace tools
