// Cuts the game's font down to the glyphs it can show.
//
//   quillmere-font --hex /usr/share/unifont/unifont.hex --scan DIR [--scan DIR...] --out FILE
//
// Keeps every character that appears in a text file under the scanned folders (the content and
// the code), plus ASCII, Latin-1, and the punctuation, arrows, box drawing and shapes of Latin
// and Chinese text, so numbers and messages made at run time have their glyphs too. The result
// is a .hex file of a few thousand glyphs instead of the whole font's fifty-seven thousand.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Adds the code points of valid UTF-8 text; a file that is not UTF-8 adds nothing.
void ScanText(const std::string& s, std::set<char32_t>& out) {
  std::set<char32_t> found;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size()) return;
    char32_t cp = len == 1 ? c : c & (0x7F >> len);
    for (int k = 1; k < len; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return;
      cp = (cp << 6) | (cc & 0x3F);
    }
    found.insert(cp);
    i += len;
  }
  out.insert(found.begin(), found.end());
}

}  // namespace

int main(int argc, char** argv) {
  std::string hexPath, outPath;
  std::vector<std::string> scans;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string flag = argv[i];
    if (flag == "--hex")
      hexPath = argv[i + 1];
    else if (flag == "--out")
      outPath = argv[i + 1];
    else if (flag == "--scan")
      scans.push_back(argv[i + 1]);
  }
  if (hexPath.empty() || outPath.empty() || scans.empty()) {
    std::fprintf(stderr, "usage: quillmere-font --hex FONT.hex --scan DIR... --out FILE\n");
    return 2;
  }

  std::set<char32_t> wanted;
  const std::pair<char32_t, char32_t> kRanges[] = {
      {0x0000, 0x017F},  // ASCII, Latin-1, Latin Extended-A
      {0x2000, 0x206F},  // general punctuation
      {0x2190, 0x21FF},  // arrows
      {0x2500, 0x25FF},  // box drawing, blocks, geometric shapes
      {0x3000, 0x303F},  // CJK symbols and punctuation
      {0xFF00, 0xFFEF},  // full-width forms
      {0xFFFD, 0xFFFD},  // drawn for any character the font lacks
  };
  for (auto [a, b] : kRanges)
    for (char32_t c = a; c <= b; ++c) wanted.insert(c);
  for (const std::string& dir : scans) {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::end(it);
         it.increment(ec)) {
      if (!it->is_regular_file(ec)) continue;
      std::ifstream f(it->path(), std::ios::binary);
      std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
      ScanText(text, wanted);
    }
    if (ec) {
      std::fprintf(stderr, "quillmere-font: cannot read %s: %s\n", dir.c_str(),
                   ec.message().c_str());
      return 1;
    }
  }

  std::ifstream in(hexPath);
  if (!in) {
    std::fprintf(stderr, "quillmere-font: cannot read the font %s (install unifont)\n",
                 hexPath.c_str());
    return 1;
  }
  fs::create_directories(fs::path(outPath).parent_path());
  std::string tmp = outPath + ".part";
  std::ofstream out(tmp);
  std::string line;
  size_t kept = 0;
  while (std::getline(in, line)) {
    size_t colon = line.find(':');
    if (colon == std::string::npos || colon == 0) continue;
    char32_t cp = static_cast<char32_t>(std::strtoul(line.substr(0, colon).c_str(), nullptr, 16));
    if (!wanted.count(cp)) continue;
    out << line << '\n';
    ++kept;
  }
  out.close();
  if (!out || kept == 0) {
    std::fprintf(stderr, "quillmere-font: cannot write %s\n", outPath.c_str());
    return 1;
  }
  fs::rename(tmp, outPath);
  return 0;
}
