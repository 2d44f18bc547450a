/*
 * Sends each log line to up to three places: a capture list in memory, a console logger and a file
 * logger, each switched on and off separately. All three hang on one shared state, and Info,
 * Warning and Error reach them through Write. The capture queries search that list and match whole
 * texts, not parts of them.
 */
#include "engine/Log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <memory>

namespace engine {

namespace {

// Nothing here is locked and the sinks are the single-threaded kind, so only one thread at a time
// may log.
struct LogState {
  std::shared_ptr<spdlog::logger> console;
  std::shared_ptr<spdlog::logger> file;
  bool capturing = false;
  std::vector<LogLine> captured;
};

LogState& State() {
  // Built on first use, so a log call during static initialisation already finds it.
  static LogState s;
  return s;
}

spdlog::level::level_enum ToSpd(LogLevel l) {
  switch (l) {
    case LogLevel::Info: return spdlog::level::info;
    case LogLevel::Warning: return spdlog::level::warn;
    case LogLevel::Error: return spdlog::level::err;
  }
  return spdlog::level::info;
}

std::shared_ptr<spdlog::logger> MakeLogger(const std::string& name, spdlog::sink_ptr sink) {
  auto l = std::make_shared<spdlog::logger>(name, std::move(sink));
  l->set_pattern("[%l] %v");
  l->set_level(spdlog::level::info);
  l->flush_on(spdlog::level::info);
  return l;
}

}  // namespace

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

void Log::Write(LogLevel level, std::string_view text) {
  auto& s = State();
  if (s.capturing) s.captured.push_back({level, std::string(text)});
  // The text is passed as an argument, not as the format, so braces in it print as they are.
  if (s.console) s.console->log(ToSpd(level), "{}", text);
  if (s.file) s.file->log(ToSpd(level), "{}", text);
}

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::EnableConsole(bool on) {
  auto& s = State();
  if (on && !s.console) s.console = MakeLogger("console", std::make_shared<spdlog::sinks::stdout_sink_st>());
  if (!on) s.console.reset();
}

void Log::SetFile(const std::string& path) {
  auto& s = State();
  // The old file is let go before the new one opens; an empty path just ends file logging.
  s.file.reset();
  if (path.empty()) return;
  try {
    s.file = MakeLogger("file", std::make_shared<spdlog::sinks::basic_file_sink_st>(path));
  } catch (const std::exception& e) {
    // The file logger is still null here, so this warning reaches only the console and the
    // capture.
    Write(LogLevel::Warning, std::string("Log file could not be opened: ") + e.what());
  }
}

void Log::StartCapture() {
  State().capturing = true;
  State().captured.clear();
}
void Log::StopCapture() { State().capturing = false; }
// The reference is to the live list: later lines and clearing change what the caller sees.
const std::vector<LogLine>& Log::Captured() { return State().captured; }
void Log::ClearCaptured() { State().captured.clear(); }

bool Log::Contains(std::string_view text) { return Count(text) > 0; }
bool Log::Contains(LogLevel level, std::string_view text) {
  for (auto& l : State().captured)
    if (l.level == level && l.text == text) return true;
  return false;
}
int Log::Count(std::string_view text) {
  int n = 0;
  for (auto& l : State().captured)
    if (l.text == text) ++n;
  return n;
}

}  // namespace engine
