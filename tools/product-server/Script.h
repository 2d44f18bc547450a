// Canned replies for tests: a JSON file mapping a request path to what the server answers
// there instead of the database's reply. Loaded only with --script; see the README.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>

namespace productserver {

struct CannedReply {
  int status = 200;
  std::string contentType = "text/plain; charset=utf-8";
  std::string body;             // the reply text, as is
  std::string redirect;         // when set: a redirect to this address (status 302 unless given)
  bool hang = false;            // accept the request and never answer
  std::string repeat;           // with bytes: the body is this text repeated up to `bytes` bytes
  std::size_t bytes = 0;
  std::size_t announce = 0;     // when larger than the body: announce this many bytes, send the
                                // body, then close (a download cut short)
};

using Script = std::map<std::string, CannedReply>;

// Throws std::runtime_error naming the file and what is wrong with it.
Script LoadScript(const std::string& path);

// The largest body a "repeat" may ask for; larger is a mistake in the test, not an edge case.
inline constexpr std::size_t kMaxRepeatBytes = 256u << 20;

} // namespace productserver
