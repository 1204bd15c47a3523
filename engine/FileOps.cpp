/** @file The operating system's table of file calls. */
#include "engine/FileOps.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

namespace quillon::engine {

// Builds the table of plain POSIX calls once, on first use, and returns that same constant
// instance each time; results and errno pass through untouched, so callers handle EINTR and short
// reads or writes themselves.
const FileOps& FileOps::system() {
  static const FileOps ops{
      [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); },
      [](int fd, void* buffer, std::size_t size) { return ::read(fd, buffer, size); },
      [](int fd, const void* buffer, std::size_t size) { return ::write(fd, buffer, size); },
      [](int fd) { return ::fsync(fd); },
      [](int fd) { return ::close(fd); },
      [](const char* from, const char* to) { return ::rename(from, to); },
      [](const char* path) { return ::unlink(path); },
  };
  return ops;
}

}  // namespace quillon::engine
