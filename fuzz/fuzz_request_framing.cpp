// The product server's front: an input is the bytes a client sent so far. The framing must
// never claim more bytes than there are, nor a body past the bound, and must agree with itself
// when the same request arrives with more bytes behind it.
#include "FuzzSupport.h"
#include "http/RequestFraming.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using productserver::Framing;
  const std::string_view text = fuzz::Bytes(data, size);
  const productserver::FramingLimits limits{1024, 2048};
  const Framing f = productserver::FrameRequest(text, limits);
  if (f.state == Framing::State::Refuse && f.status < 400) fuzz::Scratch::Fail("a refusal without an error status");
  if (f.state == Framing::State::Complete) {
    if (f.total > text.size() || f.headerLength > f.total) fuzz::Scratch::Fail("a request longer than its bytes");
    if (f.headerLength > limits.headerMax || f.total - f.headerLength > limits.payloadMax)
      fuzz::Scratch::Fail("a request past the bounds was accepted");
    const Framing again = productserver::FrameRequest(std::string(text) + "GET / HTTP/1.1\r\n\r\n", limits);
    if (again.state != Framing::State::Complete || again.total != f.total)
      fuzz::Scratch::Fail("bytes after a request changed where it ends");
  }
  return 0;
}
