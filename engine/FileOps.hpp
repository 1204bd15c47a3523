/** @file The file-system calls the durable file layer makes, as a table a test can replace. */
#pragma once

#include <cstddef>
#include <functional>

#include <sys/types.h>

namespace quillon::engine {

/**
 * The POSIX calls behind readFileWhole() and writeFileAtomically(), one entry each, with the
 * POSIX contract (-1 and errno on failure). The game always uses system(); a test copies it and
 * replaces an entry to make one call fail (EMFILE on the third open, EIO on a write, ...) or to
 * stop the process at a chosen call, which is how the save file's safety is shown without
 * depending on the machine's own failures.
 */
struct FileOps {
  std::function<int(const char* path, int flags, mode_t mode)> open;
  std::function<ssize_t(int fd, void* buffer, std::size_t size)> read;
  std::function<ssize_t(int fd, const void* buffer, std::size_t size)> write;
  std::function<int(int fd)> fsync;
  std::function<int(int fd)> close;
  std::function<int(const char* from, const char* to)> rename;
  std::function<int(const char* path)> unlink;

  /// The operating system's own calls.
  [[nodiscard]] static const FileOps& system();
};

}  // namespace quillon::engine
