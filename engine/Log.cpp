/** @file The process log. */
#include "engine/Log.hpp"

#include <cstdio>

namespace quillon::engine {

namespace {
// Holds the one process-wide log state that the `Log` methods read and change. Both levels go
// through `write`, which stores the line first and then hands it to the sink or, without one, to
// stderr if the flags allow.
struct LogState {
  std::vector<LogLine> lines;
  std::function<void(const LogLine&)> sink;
  bool echoInfo = false;
  bool muted = false;
};
LogState& state() {
  static LogState s;
  return s;
}
void write(LogLevel level, std::string_view text) {
  auto& s = state();
  s.lines.push_back({level, std::string(text)});
  const LogLine& line = s.lines.back();
  // A custom sink receives both levels, and the echo and mute flags have no effect on it.
  if (s.sink) {
    s.sink(line);
  } else if (!s.muted && (level == LogLevel::Error || s.echoInfo)) {
    std::fprintf(stderr, "%s%s\n", level == LogLevel::Error ? "error: " : "", line.text.c_str());
  }
}
}  // namespace

void Log::Info(std::string_view text) { write(LogLevel::Info, text); }
void Log::Error(std::string_view text) { write(LogLevel::Error, text); }
const std::vector<LogLine>& Log::Lines() { return state().lines; }
std::vector<std::string> Log::Texts() {
  std::vector<std::string> out;
  for (const auto& l : state().lines) out.push_back(l.text);
  return out;
}
bool Log::Contains(std::string_view needle) {
  for (const auto& l : state().lines)
    if (l.text.find(needle) != std::string::npos) return true;
  return false;
}
// Drops the stored lines only; sink, echo and mute settings stay.
void Log::Clear() { state().lines.clear(); }
void Log::SetEcho(bool echoInfo) { state().echoInfo = echoInfo; }
void Log::SetMuted(bool muted) { state().muted = muted; }
void Log::SetSink(std::function<void(const LogLine&)> sink) { state().sink = std::move(sink); }

}  // namespace quillon::engine
