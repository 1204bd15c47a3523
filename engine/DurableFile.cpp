/** @file Checked whole-file reads and crash-safe whole-file writes on POSIX systems (the standard library cannot flush
 * to the disk). */
#include "engine/DurableFile.hpp"

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillon::engine {

namespace fs = std::filesystem;

namespace {

std::string errnoText(int e) { return std::error_code(e, std::generic_category()).message(); }

// Makes a finished rename durable; a folder that cannot be synced (some file systems refuse)
// still holds a complete file, so this is best effort.
void syncFolder(const fs::path& folder, const FileOps& ops) {
  const int fd = ops.open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (fd >= 0) {
    (void)ops.fsync(fd);
    (void)ops.close(fd);
  }
}

std::function<void(const fs::path&)>& listener() {
  static std::function<void(const fs::path&)> fn;
  return fn;
}

}  // namespace

void setDurableWriteListener(std::function<void(const fs::path&)> fn) { listener() = std::move(fn); }

FileRead readFileWhole(const fs::path& file, std::uintmax_t maxBytes, const FileOps& ops) {
  FileRead out;
  // O_NONBLOCK keeps a FIFO at the path from stalling the open; fstat below refuses it.
  const int fd = ops.open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK, 0);
  if (fd < 0) {
    const int e = errno;
    if (e == ENOENT) {
      return out;
    }
    out.state = FileRead::State::Failed;
    out.error = "cannot open it: " + errnoText(e);
    return out;
  }
  struct ::stat st {};
  if (::fstat(fd, &st) != 0) {
    const int e = errno;
    (void)ops.close(fd);
    out.state = FileRead::State::Failed;
    out.error = "cannot look at it: " + errnoText(e);
    return out;
  }
  if (!S_ISREG(st.st_mode)) {
    (void)ops.close(fd);
    out.state = FileRead::State::NotRegular;
    return out;
  }
  out.size = static_cast<std::uintmax_t>(st.st_size);
  if (out.size > maxBytes) {
    (void)ops.close(fd);
    out.state = FileRead::State::TooLarge;
    return out;
  }
  // Read to the end rather than to the size seen: a file that grows meanwhile is read up to
  // the limit and then refused as too large, never cut short silently.
  std::string bytes;
  bytes.resize(static_cast<std::size_t>(out.size) + 1);
  std::size_t done = 0;
  for (;;) {
    if (done == bytes.size()) {
      if (bytes.size() > maxBytes) {
        (void)ops.close(fd);
        out.size = bytes.size();
        out.state = FileRead::State::TooLarge;
        return out;
      }
      bytes.resize(std::min<std::size_t>(bytes.size() * 2, static_cast<std::size_t>(maxBytes) + 1));
    }
    const ssize_t n = ops.read(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      const int e = errno;
      if (e == EINTR) {
        continue;
      }
      (void)ops.close(fd);
      out.state = FileRead::State::Failed;
      out.error = "cannot read it: " + errnoText(e);
      return out;
    }
    if (n == 0) {
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  (void)ops.close(fd);
  bytes.resize(done);
  out.size = done;
  out.bytes = std::move(bytes);
  out.state = FileRead::State::Read;
  return out;
}

namespace {

// Rename replaces the name in one step, so the target is always one whole file.
std::string replaceFile(const fs::path& target, std::string_view bytes, const FileOps& ops, bool flush) {
  fs::path tmp = target;
  tmp += ".tmp";
  const int fd = ops.open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    return "cannot create " + tmp.string() + ": " + errnoText(errno);
  }
  const auto fail = [&](const std::string& what, int e) {
    (void)ops.close(fd);
    (void)ops.unlink(tmp.c_str());
    return what + " " + tmp.string() + ": " + errnoText(e);
  };
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ops.write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      return fail("cannot write", errno);
    }
    if (n == 0) {
      return fail("cannot write", ENOSPC);
    }
    done += static_cast<std::size_t>(n);
  }
  if (flush && ops.fsync(fd) != 0) {
    return fail("cannot flush", errno);
  }
  if (ops.close(fd) != 0) {
    const int e = errno;
    (void)ops.unlink(tmp.c_str());
    return "cannot close " + tmp.string() + ": " + errnoText(e);
  }
  if (ops.rename(tmp.c_str(), target.c_str()) != 0) {
    const int e = errno;
    (void)ops.unlink(tmp.c_str());
    return "cannot rename " + tmp.string() + " to " + target.string() + ": " + errnoText(e);
  }
  if (flush) syncFolder(target.parent_path(), ops);
  if (listener()) listener()(target);
  return {};
}

}  // namespace

std::string writeFileAtomically(const fs::path& target, std::string_view bytes, const FileOps& ops) {
  return replaceFile(target, bytes, ops, true);
}

std::string replaceFileQuickly(const fs::path& target, std::string_view bytes, const FileOps& ops) {
  return replaceFile(target, bytes, ops, false);
}

std::string removeFileDurably(const fs::path& target, const FileOps& ops) {
  if (ops.unlink(target.c_str()) != 0) {
    const int e = errno;
    if (e == ENOENT) return {};
    return "cannot remove " + target.string() + ": " + errnoText(e);
  }
  syncFolder(target.parent_path(), ops);
  if (listener()) listener()(target);
  return {};
}

}  // namespace quillon::engine
