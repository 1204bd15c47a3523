/** @file The log: information and error lines, kept in memory for tests and the driver, echoed to stderr. */
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quillon::engine {

enum class LogLevel { Info, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

/**
 * The process log. Every line is kept (tests and the headless driver read them back) and
 * passed to the sink, which by default writes errors to stderr and, when `echo` is set,
 * information lines too.
 */
class Log {
 public:
  static void Info(std::string_view text);
  static void Error(std::string_view text);

  /** Every line written since the last `Clear`. */
  [[nodiscard]] static const std::vector<LogLine>& Lines();
  /** Just the texts, for assertions. */
  [[nodiscard]] static std::vector<std::string> Texts();
  /** True when some line contains `needle`. */
  [[nodiscard]] static bool Contains(std::string_view needle);
  static void Clear();

  /** Echo information lines to stderr as well (errors are always echoed unless muted). */
  static void SetEcho(bool echoInfo);
  /** Silence stderr completely (tests that provoke errors on purpose). */
  static void SetMuted(bool muted);
  /** Replace the sink; an empty function restores the stderr sink. */
  static void SetSink(std::function<void(const LogLine&)> sink);
};

}  // namespace quillon::engine
