/*
 * Records each request as one line of JSON. Write splits and decodes the form body, replaces the
 * signature's value by its digest, and appends the finished line to the file under a lock.
 */
#include "RequestLog.h"

#include <httplib.h>
#include <nlohmann/json.hpp>
#include <openssl/evp.h>

namespace productserver {

// Splits before decoding, so an encoded "%26" stays inside its value. "a=1&&b" gives a with "1",
// an empty name with an empty value, and b with an empty value; a single trailing "&" adds no
// field.
std::vector<std::pair<std::string, std::string>> FormFieldsInOrder(std::string_view body) {
  std::vector<std::pair<std::string, std::string>> fields;
  size_t start = 0;
  while (start < body.size()) {
    size_t end = body.find('&', start);
    if (end == std::string_view::npos) end = body.size();
    const std::string pair(body.substr(start, end - start));
    const size_t eq = pair.find('=');
    fields.emplace_back(httplib::detail::decode_url(pair.substr(0, eq), true),
                        eq == std::string::npos ? "" : httplib::detail::decode_url(pair.substr(eq + 1), true));
    start = end + 1;
  }
  return fields;
}

std::string Sha256Hex(std::string_view text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < length; ++i) {
    // High half first, so the byte 0xAF becomes "af"; the 32 bytes of the digest give 64
    // characters.
    out.push_back(kHex[digest[i] >> 4]);
    out.push_back(kHex[digest[i] & 15]);
  }
  return out;
}

// Mode "a" keeps the lines of earlier runs; "e" is a glibc extension that closes the file when
// another program is executed.
RequestLog::RequestLog(const std::string& path) : file_(std::fopen(path.c_str(), "ae")) {}

RequestLog::~RequestLog() {
  if (file_) std::fclose(file_);
}

void RequestLog::Write(std::string_view method, std::string_view path, std::string_view formBody) {
  if (!file_) return;
  nlohmann::json fields = nlohmann::json::array();
  // Names are compared after decoding, so a percent-encoded spelling of "Signature" is hashed too.
  // Each field becomes a two-element array, which keeps order and duplicates that an object would
  // lose.
  for (auto& [name, value] : FormFieldsInOrder(formBody))
    fields.push_back({name, name == "Signature" ? Sha256Hex(value) : value});
  const nlohmann::json line = {{"method", method}, {"path", path}, {"fields", std::move(fields)}};
  // Replacement characters instead of a throw: the path and the fields are the client's bytes.
  const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  // The line is built before the lock is taken; holding it over both calls keeps lines of parallel
  // requests from mixing.
  std::lock_guard lock(mutex_);
  std::fwrite(text.data(), 1, text.size(), file_);
  std::fflush(file_);
}

} // namespace productserver
