/** @file The end of a driver's run: an answer that did not reach standard output makes the run fail. */
#pragma once

namespace quillon::app {

/**
 * Flushes standard output; when the answer could not be written (a full disk, a closed pipe)
 * says so on stderr as "<program>: cannot write to standard output" and turns a success into
 * exit code 1. Any other `code` is returned as it is.
 */
[[nodiscard]] int finishOutput(const char* program, int code);

}  // namespace quillon::app
