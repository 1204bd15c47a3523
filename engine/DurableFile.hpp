/** @file Reading a whole file, and writing one so that a crash at any moment leaves either the old file or the new one.
 */
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "engine/FileOps.hpp"

namespace quillon::engine {

/// What readFileWhole() found.
struct FileRead {
  enum class State {
    Missing,     ///< no such file
    Read,        ///< `bytes` holds the whole file
    NotRegular,  ///< a folder or another kind of entry stands at the path
    TooLarge,    ///< longer than the limit; nothing was read
    Failed,      ///< it exists but could not be opened or read just now (EACCES, EMFILE, EIO, ...)
  };
  State state = State::Missing;
  std::string bytes;
  std::uintmax_t size = 0;  ///< the file's size, for Read and TooLarge
  std::string error;        ///< why, for Failed
};

/**
 * Reads `file` whole when it is a regular file of at most `maxBytes` bytes. Failed means the
 * bytes could not be had, which says nothing about them: the caller must not treat such a file
 * as damaged.
 */
[[nodiscard]] FileRead readFileWhole(const std::filesystem::path& file, std::uintmax_t maxBytes,
                                     const FileOps& ops = FileOps::system());

/**
 * Writes `bytes` to a temporary file in the same folder, flushes it to the disk and renames
 * it over `target`, then syncs the folder. A reader (or the next run after a crash) sees the
 * old file or the new one, never part of the new one. Returns an empty text on success, else
 * what failed (the temporary file is removed and the target is left as it was).
 */
[[nodiscard]] std::string writeFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                                              const FileOps& ops = FileOps::system());

/**
 * writeFileAtomically() without its two flushes to the disk: a reader sees the old file or the
 * new one, but a power cut soon after may leave the old one or an empty one. For a file
 * written often on the frame thread whose loss costs little (the level in play, rewritten
 * after every move), where a flush each time (about a millisecond on an SSD, tens on a disk)
 * would be felt. The durable-write listener hears of it all the same.
 */
[[nodiscard]] std::string replaceFileQuickly(const std::filesystem::path& target, std::string_view bytes,
                                             const FileOps& ops = FileOps::system());

/**
 * Removes `target` and syncs its folder; the durable-write listener hears of it, so a platform
 * that stores the folder elsewhere stores it without the file. Returns an empty text when the
 * file is gone (or was never there: then nobody is told), else what failed.
 */
[[nodiscard]] std::string removeFileDurably(const std::filesystem::path& target,
                                            const FileOps& ops = FileOps::system());
/**
 * Called after every write (or removal) that reached the disk, with the file written. A platform whose
 * disk is not durable by itself (the browser's in-memory files over IndexedDB) uses it to
 * store what changed; the desktop sets none. One listener; an empty function removes it.
 */
void setDurableWriteListener(std::function<void(const std::filesystem::path&)> listener);

}  // namespace quillon::engine
