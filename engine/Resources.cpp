/** @file Resource lookup by name. */
#include "engine/Resources.hpp"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unordered_map>
#include <vector>

#include "engine/DurableFile.hpp"
#include "engine/Log.hpp"

namespace fs = std::filesystem;

namespace quillon::engine {

namespace {
// Process-wide lookup state. `cache` maps a name plus its extension list to the path found, with
// an empty optional recording a miss. `preloaded` maps a normalized path to bytes waiting to be
// taken once.
struct ResourceState {
  fs::path root;
  bool rootSet = false;
  std::unordered_map<std::string, std::optional<fs::path>> cache;
  std::unordered_map<std::string, std::string> preloaded;
};
ResourceState& st() {
  static ResourceState s;
  return s;
}

// The test for ".." compares whole path components, so "levels/../x" is refused while "a..b"
// passes. The root-name test also catches Windows names such as "C:x", which are not absolute.
bool safeName(const std::string& name) {
  if (name.empty()) return false;
  fs::path p(name);
  if (p.is_absolute() || p.has_root_name()) return false;
  for (const auto& part : p)
    if (part == "..") return false;
  return true;
}

// Tries each extension at the top of the root, then in each direct subfolder. The order of
// `extensions` decides between files in the same folder, but a match at the top beats any in a
// subfolder, and an earlier subfolder beats a later one whatever the extension.
std::optional<fs::path> locate(const std::string& name, const std::vector<std::string>& extensions) {
  if (!safeName(name)) return std::nullopt;
  std::string key = name;
  // The extensions belong to the key because one name can be both a text and a picture: "Entrance"
  // looked up as text gives "Entrance|.txt||.json", as a picture "Entrance|.png".
  for (const auto& e : extensions) key += "|" + e;
  auto& s = st();
  if (auto it = s.cache.find(key); it != s.cache.end()) return it->second;
  const fs::path& base = Resources::root();
  std::optional<fs::path> found;
  std::error_code ec;
  for (const auto& ext : extensions) {
    fs::path direct = base / (name + ext);
    if (fs::is_regular_file(direct, ec)) {
      found = direct;
      break;
    }
  }
  if (!found) {
    // One folder down, in name order so the answer does not depend on the directory listing.
    std::vector<fs::path> subdirs;
    // Errors go to `ec` instead of being thrown, so a root that is missing or cannot be listed
    // simply yields no subfolders.
    for (fs::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec))
      if (it->is_directory(ec)) subdirs.push_back(it->path());
    std::sort(subdirs.begin(), subdirs.end());
    for (const auto& dir : subdirs) {
      for (const auto& ext : extensions) {
        fs::path p = dir / (name + ext);
        if (fs::is_regular_file(p, ec)) {
          found = p;
          break;
        }
      }
      if (found) break;
    }
  }
  // Misses are stored too, so a file created after a failed lookup stays unfound until ClearCache
  // or SetRoot empties the cache.
  s.cache[key] = found;
  return found;
}

std::optional<std::string> readWhole(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}
}  // namespace

namespace {
// The text of a located resource, or nothing with the reason. A file far larger than any the
// game ships is refused before it is read, so no text file can make the game run out of memory.
std::optional<std::string> readText(const std::string& name, const fs::path& p, std::optional<std::string> early,
                                    std::string& why) {
  // Preloaded bytes skip the disk but still face the size limit below.
  std::uintmax_t size = early ? early->size() : 0;
  if (!early) {
    FileRead read = readFileWhole(p, Resources::kMaxTextBytes);
    if (read.state == FileRead::State::Read) {
      early = std::move(read.bytes);
      size = early->size();
    } else if (read.state == FileRead::State::TooLarge) {
      // `early` stays empty here, which sends the oversized file into the refusal below with its
      // real size for the message.
      size = read.size;
    } else {
      why = "Text resource '" + name + "' (" + p.string() + ") cannot be read" +
            (read.error.empty() ? std::string() : ": " + read.error);
      return std::nullopt;
    }
  }
  if (!early || size > Resources::kMaxTextBytes) {
    why = "Text resource '" + name + "' (" + p.string() + ") holds " + std::to_string(size) + " bytes, more than the " +
          std::to_string(Resources::kMaxTextBytes) + " a text resource may have; it is not read";
    return std::nullopt;
  }
  return early;
}
}  // namespace

std::optional<std::string> Resources::TryLoadText(const std::string& name) {
  auto p = locate(name, {".txt", "", ".json"});
  if (!p) return std::nullopt;
  std::string why;
  // Taking the preloaded bytes uses them up even if readText then refuses them for their size.
  auto text = readText(name, *p, TakePreloaded(*p), why);
  if (!text) Log::Error(why);
  return text;
}

std::optional<std::string> Resources::LoadText(const std::string& name) {
  // This lookup only decides whether to log the missing name. TryLoadText repeats it from the
  // cache and logs read failures itself, so a failure gives one line. Both extension lists must
  // stay the same.
  auto p = locate(name, {".txt", "", ".json"});
  if (!p) {
    Log::Error("Text resource '" + name + "' not found in " + root().string());
    return std::nullopt;
  }
  return TryLoadText(name);
}

std::optional<std::string> Resources::ReadFile(const fs::path& file) {
  // Preloaded bytes come before the check on disk, so they are returned even if the file has since
  // been removed.
  if (auto early = TakePreloaded(file)) return early;
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return std::nullopt;
  return readWhole(file);
}

std::optional<fs::path> Resources::PicturePath(const std::string& name) { return locate(name, {".png"}); }

std::optional<fs::path> Resources::FindFile(const std::string& name, const std::string& extension) {
  return locate(name, {extension});
}

const fs::path& Resources::root() {
  auto& s = st();
  // InitDefault ends in SetRoot on each of its paths, which sets `rootSet`, so a search that found
  // nothing is not repeated on every call.
  if (!s.rootSet) InitDefault(nullptr);
  return s.root;
}

void Resources::SetRoot(const fs::path& dir) {
  auto& s = st();
  s.root = dir;
  s.rootSet = true;
  // Cached paths and preloaded bytes belong to the old root and would otherwise keep answering for
  // it.
  s.cache.clear();
  s.preloaded.clear();
}

std::optional<fs::path> Resources::FindBeside(const fs::path& exeDir) {
  std::error_code ec;
  if (exeDir.empty()) return std::nullopt;
  // Installed: bin/quillon with its data in share/quillon, wherever the prefix is.
  if (fs::path installed = exeDir.parent_path() / "share" / "quillon"; fs::is_directory(installed, ec))
    return installed;
  // A build folder: CMake leaves a marker naming the source tree's assets at the top of the
  // build, so binaries in any of its subfolders (and tests) find them, and a copy taken out of
  // the build finds nothing rather than a path of the machine that built it.
  for (fs::path dir = exeDir; !dir.empty(); dir = dir.parent_path()) {
    const fs::path marker = dir / kBuildMarker;
    if (fs::is_regular_file(marker, ec)) {
      std::ifstream in(marker);
      std::string line;
      std::getline(in, line);
      // The nearest marker settles the search: if its first line is empty or names no folder, the
      // result is nothing and folders higher up are not tried.
      if (!line.empty() && fs::is_directory(line, ec)) return fs::path(line);
      return std::nullopt;
    }
    // The parent of "/" is "/" itself, so an absolute path needs this exit; a relative one such as
    // "build/bin" shrinks to empty and ends the loop condition.
    if (dir == dir.parent_path()) break;
  }
  return std::nullopt;
}

void Resources::InitDefault(const char* argv0) {
  // The variable wins without a check that it names a folder; RootProblem reports it if it does
  // not.
  if (const char* env = std::getenv("QUILLON_ASSETS"); env && *env) {
    SetRoot(env);
    return;
  }
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  // This call overwrites `ec`, so the next line clears `exe` if either the link could not be read
  // with no argv0 to fall back on, or the fallback failed too. An empty `exe` then leads to an
  // empty root.
  if (ec && argv0 && *argv0) exe = fs::weakly_canonical(fs::path(argv0), ec);
  if (ec) exe.clear();
  SetRoot(FindBeside(exe.parent_path()).value_or(fs::path()));
}

std::optional<std::string> Resources::RootProblem() {
  const fs::path& dir = root();
  std::error_code ec;
  if (dir.empty())
    return "no assets folder found: none in ../share/quillon beside the program and none named by a build folder; "
           "give one with --assets DIR or QUILLON_ASSETS";
  if (!fs::is_directory(dir, ec)) return "the assets folder " + dir.string() + " is not a readable folder";
  return std::nullopt;
}

void Resources::ClearCache() {
  st().cache.clear();
  st().preloaded.clear();
}

std::optional<std::uintmax_t> Resources::Preload(const fs::path& file) {
  auto bytes = readWhole(file);
  if (!bytes) return std::nullopt;
  const std::uintmax_t size = bytes->size();
  // The key is normalized as in TakePreloaded, so "a/./b.txt" and "a/b.txt" meet in one entry. A
  // second preload of the same file replaces the first.
  st().preloaded[file.lexically_normal().string()] = std::move(*bytes);
  return size;
}

std::optional<std::string> Resources::TakePreloaded(const fs::path& file) {
  auto& pre = st().preloaded;
  auto it = pre.find(file.lexically_normal().string());
  if (it == pre.end()) return std::nullopt;
  std::string bytes = std::move(it->second);
  pre.erase(it);
  return bytes;
}

}  // namespace quillon::engine
