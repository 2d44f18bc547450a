// Finds where one HTTP request ends in the bytes read so far, before any of it is handed to
// the request handlers: the front reads whole requests itself so that slow senders never hold
// a worker, and refuses framings that two parsers could read differently.
#pragma once

#include <cstddef>
#include <string_view>

namespace productserver {

struct FramingLimits {
  std::size_t headerMax = 8192;       // request line and headers, with the blank line
  std::size_t payloadMax = 64 * 1024; // the body
};

struct Framing {
  enum class State { NeedMore, Complete, Refuse };
  State state = State::NeedMore;
  std::size_t headerLength = 0; // with the blank line; 0 while the headers are incomplete
  std::size_t total = 0;        // headers and body, when Complete
  int status = 0;               // the refusal's status, when Refuse
  const char* reason = "";      // why, for the log
  bool expectContinue = false;  // the client waits for "100 Continue" before its body
};

Framing FrameRequest(std::string_view bytes, const FramingLimits& limits);

} // namespace productserver
