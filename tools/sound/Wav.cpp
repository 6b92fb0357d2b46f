/*
 * Turns a clip's float samples into a 44-byte header followed by dithered 16-bit samples. WriteWav
 * drives it all, and Put16 and Put32 write the low byte first whatever the host's own byte order.
 * The stream lives in an inner block, so it is closed before the rename.
 */
#include "Wav.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace snd {

namespace {
void Put16(std::ofstream& f, uint16_t v) {
  char b[2] = {char(v & 0xff), char(v >> 8)};
  f.write(b, 2);
}
void Put32(std::ofstream& f, uint32_t v) {
  char b[4] = {char(v & 0xff), char((v >> 8) & 0xff), char((v >> 16) & 0xff), char(v >> 24)};
  f.write(b, 4);
}
}  // namespace

bool WriteWav(const std::string& path, const Clip& clip, std::string* error) {
  const std::string tmp = path + ".part";
  {
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    if (!f) {
      if (error) *error = "cannot write " + tmp;
      return false;
    }
    const uint32_t dataBytes = static_cast<uint32_t>(clip.samples.size() * 2);
    f.write("RIFF", 4);
    // The RIFF size leaves out its own first eight bytes: 36 more header bytes plus the samples.
    Put32(f, 36 + dataBytes);
    f.write("WAVEfmt ", 8);
    Put32(f, 16);
    Put16(f, 1);  // PCM
    Put16(f, static_cast<uint16_t>(clip.channels));
    Put32(f, kRate);
    Put32(f, kRate * clip.channels * 2);
    Put16(f, static_cast<uint16_t>(clip.channels * 2));
    Put16(f, 16);
    f.write("data", 4);
    Put32(f, dataBytes);
    // Triangular dither from a fixed-seed generator keeps quiet tails smooth and the output
    // identical from one build to the next.
    uint32_t state = 0x9e3779b9u;
    auto rnd = [&state]() {
      state ^= state << 13;
      state ^= state >> 17;
      state ^= state << 5;
      return static_cast<float>(state) / 4294967296.0f;
    };
    for (float s : clip.samples) {
      // Two draws between 0 and 1 differ by at most one step, so silence becomes -1, 0 or 1.
      float v = s * 32767.0f + (rnd() - rnd());
      long q = std::lround(v);
      // Dither can lift a full-scale 1.0 to 32768, which would wrap to -32768 in 16 bits.
      if (q > 32767) q = 32767;
      if (q < -32768) q = -32768;
      Put16(f, static_cast<uint16_t>(static_cast<int16_t>(q)));
    }
    // Closing flushes the buffer, so a full disk shows here, before the old clip is replaced.
    f.close();
    if (!f) {
      if (error) *error = "cannot write " + tmp;
      std::error_code ignored;
      std::filesystem::remove(tmp, ignored);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(tmp, path, ec);
  if (ec) {
    if (error) *error = "cannot replace " + path + ": " + ec.message();
    std::error_code ignored;
    std::filesystem::remove(tmp, ignored);
    return false;
  }
  return true;
}

}  // namespace snd
