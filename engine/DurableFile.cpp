/** @file Crash-safe whole-file writes on POSIX systems (the standard library cannot flush to the disk). */
#include "engine/DurableFile.hpp"

#include <cerrno>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace quillon::engine {

namespace fs = std::filesystem;

namespace {

std::string errnoText(int e) { return std::error_code(e, std::generic_category()).message(); }

// Makes a finished rename durable; a folder that cannot be synced (some file systems refuse)
// still holds a complete file, so this is best effort.
void syncFolder(const fs::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    (void)::fsync(fd);
    (void)::close(fd);
  }
}

std::function<void(const fs::path&)>& listener() {
  static std::function<void(const fs::path&)> fn;
  return fn;
}

}  // namespace

void setDurableWriteListener(std::function<void(const fs::path&)> fn) { listener() = std::move(fn); }

// Rename replaces the name in one step, so the target is always one whole file.
std::string writeFileAtomically(const fs::path& target, std::string_view bytes) {
  fs::path tmp = target;
  tmp += ".tmp";
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    return "cannot create " + tmp.string() + ": " + errnoText(errno);
  }
  const auto fail = [&](const std::string& what, int e) {
    (void)::close(fd);
    (void)::unlink(tmp.c_str());
    return what + " " + tmp.string() + ": " + errnoText(e);
  };
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      return fail("cannot write", errno);
    }
    done += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0) {
    return fail("cannot flush", errno);
  }
  if (::close(fd) != 0) {
    const int e = errno;
    (void)::unlink(tmp.c_str());
    return "cannot close " + tmp.string() + ": " + errnoText(e);
  }
  if (::rename(tmp.c_str(), target.c_str()) != 0) {
    const int e = errno;
    (void)::unlink(tmp.c_str());
    return "cannot rename " + tmp.string() + " to " + target.string() + ": " + errnoText(e);
  }
  syncFolder(target.parent_path());
  if (listener()) listener()(target);
  return {};
}

}  // namespace quillon::engine
