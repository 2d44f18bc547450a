/*
 * Reads a JSON file of canned replies and checks it completely before returning, so a script is
 * either loaded whole or refused with an exception. Each entry goes through the same path: check
 * the route, read the optional keys over the defaults, then check how the values fit together.
 */
#include "Script.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace productserver {

Script LoadScript(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read script " + path);
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(in);
  } catch (const nlohmann::json::exception& e) {
    throw std::runtime_error("script " + path + " is not JSON: " + e.what());
  }
  // Arrays and bare values are valid JSON too, so they have to be turned away here.
  if (!doc.is_object()) throw std::runtime_error("script " + path + ": expected an object of paths");
  Script script;
  for (const auto& item : doc.items()) {
    const std::string route = item.key();
    const auto& reply = item.value();
    auto fail = [&](const std::string& why) { throw std::runtime_error("script " + path + ", " + route + ": " + why); };
    if (route.empty() || route.front() != '/') fail("a path starts with '/'");
    if (!reply.is_object()) fail("expected an object");
    CannedReply r;
    // An absent key takes its default, but a key of the wrong type throws and is reported with its
    // route. What `fail` throws is no JSON exception, so it passes this handler unchanged.
    try {
      r.body = reply.value("body", std::string());
      if (reply.contains("body_file")) {
        // Bytes that are no JSON text (pictures) come from a file beside the script.
        const std::string file = reply.at("body_file").get<std::string>();
        std::ifstream bodyIn(file, std::ios::binary);
        if (!bodyIn) fail("cannot read body_file " + file);
        // Replaces any "body" given beside it.
        r.body.assign(std::istreambuf_iterator<char>(bodyIn), std::istreambuf_iterator<char>());
        if (r.body.size() > kMaxRepeatBytes) fail("body_file too large");
      }
      r.redirect = reply.value("redirect", std::string());
      // Must follow the redirect, which decides the default: 302 with one, 200 without.
      r.status = reply.value("status", r.redirect.empty() ? 200 : 302);
      r.contentType = reply.value("content_type", r.contentType);
      r.hang = reply.value("hang", false);
      r.repeat = reply.value("repeat", std::string());
      r.bytes = reply.value("bytes", std::size_t{0});
      r.announce = reply.value("announce", std::size_t{0});
    } catch (const nlohmann::json::exception& e) {
      fail(e.what());
    }
    if (r.status < 100 || r.status > 599) fail("status must be 100..599");
    // This also catches negative numbers, which turn into huge ones when read as size_t.
    if (r.bytes > kMaxRepeatBytes) fail("bytes too large");
    if (r.bytes > 0 && r.repeat.empty()) fail("bytes needs a non-empty repeat text");
    if (r.announce > kMaxRepeatBytes) fail("announce too large");
    // For a body of 10 bytes, announcing 11 is accepted and 10 is refused.
    if (r.announce > 0 && (r.bytes > 0 || r.announce <= r.body.size()))
      fail("announce needs a body shorter than it, and no bytes");
    script.emplace(route, std::move(r));
  }
  return script;
}

} // namespace productserver
