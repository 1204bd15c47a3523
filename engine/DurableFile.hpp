/** @file Writing a whole file so that a crash at any moment leaves either the old file or the new one. */
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace quillon::engine {

/**
 * Writes `bytes` to a temporary file in the same folder, flushes it to the disk and renames
 * it over `target`, then syncs the folder. A reader (or the next run after a crash) sees the
 * old file or the new one, never part of the new one. Returns an empty text on success, else
 * what failed (the temporary file is removed and the target is left as it was).
 */
[[nodiscard]] std::string writeFileAtomically(const std::filesystem::path& target, std::string_view bytes);

/**
 * Called after every write that reached the disk, with the file written. A platform whose
 * disk is not durable by itself (the browser's in-memory files over IndexedDB) uses it to
 * store what changed; the desktop sets none. One listener; an empty function removes it.
 */
void setDurableWriteListener(std::function<void(const std::filesystem::path&)> listener);

}  // namespace quillon::engine
