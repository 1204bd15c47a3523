/** @file Writes the fuzzers' seed corpora from the shipped assets: fuzz_seeds ASSETS CORPUS_ROOT. */
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "progress/ChallengeDataCodec.hpp"

namespace fs = std::filesystem;

namespace {

// The whole file is read before the cut, so limit bounds the result and not the reading. A file
// that cannot be opened gives an empty string.
std::string readAll(const fs::path& p, std::size_t limit = std::string::npos) {
  std::ifstream in(p, std::ios::binary);
  std::string s{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return s.substr(0, limit);
}

bool write(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
  return static_cast<bool>(out);
}

// The extension is compared with its dot, as in ".txt". A folder that cannot be opened gives an
// empty list, since the error goes to ec instead of being thrown.
std::vector<fs::path> filesIn(const fs::path& dir, const std::string& extension) {
  std::vector<fs::path> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec))
    if (e.is_regular_file() && e.path().extension() == extension) out.push_back(e.path());
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: fuzz_seeds ASSETS CORPUS_ROOT\n");
    return 2;
  }
  const fs::path assets = argv[1], root = argv[2];
  // The folders must exist before the first write, because an ofstream does not create parent
  // folders.
  for (const char* name :
       {"level_pack", "save_codec", "save_file", "line_reader", "line_touch", "language", "sound_file"})
    fs::create_directories(root / name);
  // With &= the later writes still run after one has failed, and the exit code 1 comes only at the
  // end.
  bool ok = true;
  // The level-number byte first: level 1, and one level in the middle of each pack.
  for (const auto& pack : filesIn(assets / "levels", ".txt"))
    for (const char level : {'\x00', '\x4a'})
      ok &= write(root / "level_pack" / (pack.stem().string() + std::to_string(level)), level + readAll(pack));
  // The zero byte in front makes the line reader fuzzer pick level 1 + 0 % 60 = 1.
  for (const auto& pack : filesIn(assets / "line", ".txt"))
    ok &= write(root / "line_reader" / pack.stem(), std::string(1, '\x00') + readAll(pack));

  quillon::ChallengeData played;
  played.coins = 37;
  played.levelBestSteps2[4] = 61;
  played.levelStars2[4] = 3;
  ok &= write(root / "save_codec" / "fresh", quillon::ChallengeDataCodec::encode({}));
  ok &= write(root / "save_codec" / "played", quillon::ChallengeDataCodec::encode(played));
  ok &= write(root / "save_file" / "no-fault", "");
  // addRules reads this as two rules: 0x00 0x00 is Open with EMFILE, once; 0x05 0x0a is Rename (5
  // % 7 = 5) with EIO (10 % 8 = 2), 1 + 10 / 8 = 2 times. The length is given because the literal
  // starts with a zero byte.
  ok &= write(root / "save_file" / "open-and-rename", std::string("\x00\x00\x05\x0a", 4));

  // A 5 x 5 grid of the line pack, then a stroke along its first row.
  ok &= write(root / "line_touch" / "stroke",
              "#AB###########CDAB#D#C####\n" + std::string("\x04\x05\x09\x0d\x11\x03", 6));
  for (const char* code : {"fr_FR.UTF-8", "pt-BR", "de_DE@euro", "zh-Hant-HK", "zh_CN", "ChineseTraditional", "C"})
    ok &= write(root / "language" / code, code);
  for (const auto& sound : filesIn(assets / "sounds", ".wav"))
    ok &= write(root / "sound_file" / sound.stem(), readAll(sound, 512));  // the headers are all it reads
  if (!ok) {
    std::fprintf(stderr, "fuzz_seeds: cannot write the corpora under %s\n", root.c_str());
    return 1;
  }
  return 0;
}
