/** @file A file-call table for tests that fails chosen calls, or runs a hook before every call. */
#pragma once

#include <cerrno>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/FileOps.hpp"

namespace quillon::testing {

/**
 * Wraps the system's calls. A rule makes the next `times` calls of one kind fail with an errno,
 * optionally only for paths containing a text (read, write, fsync and close match by the path
 * their descriptor was opened with). The hook runs before every call with its running number,
 * which lets a child process stop itself at exactly one call of a save.
 */
class FaultyFileOps {
 public:
  enum class Call { Open, Read, Write, Fsync, Close, Rename, Unlink };

  FaultyFileOps() {
    const engine::FileOps& sys = engine::FileOps::system();
    ops_.open = [this, &sys](const char* path, int flags, mode_t mode) {
      if (fails(Call::Open, path)) return -1;
      const int fd = sys.open(path, flags, mode);
      if (fd >= 0) paths_[fd] = path;
      return fd;
    };
    ops_.read = [this, &sys](int fd, void* b, std::size_t n) -> ssize_t {
      return fails(Call::Read, pathOf(fd)) ? -1 : sys.read(fd, b, n);
    };
    ops_.write = [this, &sys](int fd, const void* b, std::size_t n) -> ssize_t {
      return fails(Call::Write, pathOf(fd)) ? -1 : sys.write(fd, b, n);
    };
    ops_.fsync = [this, &sys](int fd) {
      if (fails(Call::Fsync, pathOf(fd))) return -1;
      return flushes ? sys.fsync(fd) : 0;
    };
    ops_.close = [this, &sys](int fd) {
      const std::string path = pathOf(fd);
      paths_.erase(fd);
      const int r = sys.close(fd);  // the descriptor is gone either way, as POSIX says
      return fails(Call::Close, path) ? -1 : r;
    };
    ops_.rename = [this, &sys](const char* from, const char* to) {
      return fails(Call::Rename, std::string(from) + " " + to) ? -1 : sys.rename(from, to);
    };
    ops_.unlink = [this, &sys](const char* path) { return fails(Call::Unlink, path) ? -1 : sys.unlink(path); };
  }
  FaultyFileOps(const FaultyFileOps&) = delete;
  FaultyFileOps& operator=(const FaultyFileOps&) = delete;

  /// The next `times` calls of `call` on a path containing `pathPart` fail with `error`.
  void fail(Call call, int error, std::string pathPart = {}, int times = 1) {
    rules_.push_back({call, error, std::move(pathPart), times});
  }
  void clear() { rules_.clear(); }

  /// Runs before every call, with the number of calls made so far.
  std::function<void(Call, int)> hook;
  /// Off: fsync succeeds without waiting for the disk (a fuzzer's thousands of saves a second
  /// test the logic around it, not the disk).
  bool flushes = true;

  [[nodiscard]] const engine::FileOps& ops() const noexcept { return ops_; }
  [[nodiscard]] int calls() const noexcept { return calls_; }
  [[nodiscard]] int failed() const noexcept { return failed_; }

 private:
  struct Rule {
    Call call;
    int error;
    std::string pathPart;
    int times;
  };

  std::string pathOf(int fd) const {
    const auto it = paths_.find(fd);
    return it == paths_.end() ? std::string() : it->second;
  }

  bool fails(Call call, const std::string& path) {
    if (hook) hook(call, calls_);
    ++calls_;
    for (Rule& r : rules_) {
      if (r.call == call && r.times > 0 && path.find(r.pathPart) != std::string::npos) {
        --r.times;
        ++failed_;
        errno = r.error;
        return true;
      }
    }
    return false;
  }

  engine::FileOps ops_;
  std::map<int, std::string> paths_;
  std::vector<Rule> rules_;
  int calls_ = 0;
  int failed_ = 0;
};

}  // namespace quillon::testing
