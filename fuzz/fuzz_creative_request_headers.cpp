// The creatives' request headers as a client sends them: the Range header against files of a
// few sizes, and the date of If-Modified-Since / If-Range. A range given back always lies inside
// the file.
#include "FuzzSupport.h"
#include "http/OpenFile.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(fuzz::Bytes(data, size));
  for (const std::size_t fileSize : {std::size_t{0}, std::size_t{1}, std::size_t{1234567}}) {
    const productserver::ByteRange r = productserver::ParseByteRange(text, fileSize);
    if (r.state == productserver::ByteRange::State::Range && (r.first > r.last || r.last >= fileSize))
      fuzz::Scratch::Fail("a range outside the file");
  }
  const std::time_t when = productserver::ParseHttpDate(text);
  if (when >= 0 && productserver::HttpDate(when).empty()) fuzz::Scratch::Fail("a date read that cannot be written");
  return 0;
}
