/*
 * Searches for the blank line, then walks the header lines to learn the body's length and whether
 * the request is whole. It keeps no state: callers pass the whole buffer again as it grows, and
 * get NeedMore, Complete with the length to cut off, or Refuse with a status.
 */
#include "RequestFraming.h"

#include <algorithm>
#include <cctype>

namespace productserver {

namespace {

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

Framing Refuse(int status, const char* reason) {
  Framing f;
  f.state = Framing::State::Refuse;
  f.status = status;
  f.reason = reason;
  return f;
}

} // namespace

Framing FrameRequest(std::string_view bytes, const FramingLimits& limits) {
  const std::size_t end = bytes.find("\r\n\r\n");
  if (end == std::string_view::npos) {
    // By default, 8192 bytes without a blank line cannot become headers that fit, so waiting for
    // more is pointless.
    if (bytes.size() >= limits.headerMax) return Refuse(431, "headers too large");
    return {};
  }
  if (end + 4 > limits.headerMax) return Refuse(431, "headers too large");
  Framing f;
  f.headerLength = end + 4;
  const std::string_view head = bytes.substr(0, end);
  std::size_t lengths = 0, body = 0;
  bool transferEncoding = false;
  // The request line is the handlers' to judge; only the header lines decide the framing.
  std::size_t pos = head.find("\r\n");
  // `pos` is the line break before the next header line; the last line has none after it, since
  // `head` stops short of the blank line.
  while (pos != std::string_view::npos) {
    const std::size_t start = pos + 2;
    pos = head.find("\r\n", start);
    const std::string_view line = head.substr(start, pos == std::string_view::npos ? head.npos : pos - start);
    // A folded line continues a header whose meaning the handlers would read differently.
    if (!line.empty() && (line.front() == ' ' || line.front() == '\t')) return Refuse(400, "folded header line");
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) return Refuse(400, "header line without a colon");
    const std::string_view name = line.substr(0, colon);
    const std::string_view value = Trim(line.substr(colon + 1));
    if (EqualsNoCase(name, "Content-Length")) {
      if (++lengths > 1) return Refuse(400, "two Content-Length headers");
      // Signs, spaces and lists such as "5, 5" fail; 12 digits fit a 64-bit size without overflow.
      if (value.empty() || value.size() > 12 ||
          !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return Refuse(400, "malformed Content-Length");
      body = 0;
      for (char c : value) body = body * 10 + static_cast<std::size_t>(c - '0');
    } else if (EqualsNoCase(name, "Transfer-Encoding")) {
      transferEncoding = true;
    } else if (EqualsNoCase(name, "Expect") && EqualsNoCase(value, "100-continue")) {
      f.expectContinue = true;
    }
  }
  // Tested first, so both headers together give 400 and Transfer-Encoding alone 411.
  if (transferEncoding && lengths > 0) return Refuse(400, "Content-Length with Transfer-Encoding");
  // Our clients always send the length; a body without one cannot be bounded before it is read.
  if (transferEncoding) return Refuse(411, "body without Content-Length");
  if (body > limits.payloadMax) return Refuse(413, "body too large");
  // Without a body there is nothing to hold back, so no 100 is sent.
  f.expectContinue = f.expectContinue && body > 0;
  // With 100 header bytes and a body of 50, 120 bytes leave 20, so more is needed; at 150 the
  // request is complete.
  if (bytes.size() - f.headerLength < body) return f;
  f.state = Framing::State::Complete;
  f.total = f.headerLength + body;
  return f;
}

} // namespace productserver
