// The engine log: three levels, several sinks (console, file, in-memory capture for tests).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  // Console sink on standard output: one "[info] text" line per message.
  static void EnableConsole(bool on);
  // Appends lines to a file (created if needed); empty path closes it.
  static void SetFile(const std::string& path);

  // Capture sink, used by tests: every message is also kept in memory.
  static void StartCapture();
  static void StopCapture();
  static const std::vector<LogLine>& Captured();
  static void ClearCaptured();
  // True when some captured line of that level (any level when omitted) equals text.
  static bool Contains(std::string_view text);
  static bool Contains(LogLevel level, std::string_view text);
  static int Count(std::string_view text);
};

const char* LevelName(LogLevel level);

}  // namespace engine
