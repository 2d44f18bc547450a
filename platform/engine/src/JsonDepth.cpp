#include "engine/JsonDepth.h"

#include <exception>
#include <nlohmann/json.hpp>

namespace engine {

namespace {

// The parser's own document builder with a count of the open arrays and objects: refusing
// the level past the bound ends the parse there. Its faults are kept, not thrown.
template <class J>
class DepthBoundBuilder : public nlohmann::detail::json_sax_dom_parser<J> {
  using Base = nlohmann::detail::json_sax_dom_parser<J>;

 public:
  DepthBoundBuilder(J& out, int maxDepth) : Base(out, false), maxDepth_(maxDepth) {}
  bool start_object(std::size_t n) { return Enter() && Base::start_object(n); }
  bool start_array(std::size_t n) { return Enter() && Base::start_array(n); }
  bool end_object() { return --depth_, Base::end_object(); }
  bool end_array() { return --depth_, Base::end_array(); }
  template <class Exception>
  bool parse_error(std::size_t position, const std::string&, const Exception& e) {
    failed_ = true;
    byte_ = position;
    message_ = e.what();
    return false;
  }
  bool tooDeep() const { return tooDeep_; }
  bool failed() const { return failed_; }
  size_t byte() const { return byte_; }
  std::string& message() { return message_; }

 private:
  bool Enter() {
    if (++depth_ <= maxDepth_) return true;
    tooDeep_ = true;
    return false;
  }
  int depth_ = 0;
  int maxDepth_;
  bool tooDeep_ = false, failed_ = false;
  size_t byte_ = 0;
  std::string message_;
};

}  // namespace

template <class J>
bool ParseJsonWithin(std::string_view text, J& out, JsonFault* fault, int maxDepth) {
  out = J();
  DepthBoundBuilder<J> builder(out, maxDepth);
  bool ok = false;
  try {
    ok = J::sax_parse(text.begin(), text.end(), &builder, nlohmann::detail::input_format_t::json, true);
  } catch (const std::exception& e) {  // none expected from text input; kept as a fault all the same
    builder.parse_error(0, {}, e);
  }
  if (ok && !builder.tooDeep() && !builder.failed()) return true;
  out = J();
  if (fault) {
    fault->tooDeep = builder.tooDeep();
    fault->byte = builder.byte();
    fault->message = builder.tooDeep() ? "nested more than " + std::to_string(maxDepth) + " levels deep"
                                       : std::move(builder.message());
  }
  return false;
}

template bool ParseJsonWithin<Json>(std::string_view, Json&, JsonFault*, int);
template bool ParseJsonWithin<OrderedJson>(std::string_view, OrderedJson&, JsonFault*, int);

}  // namespace engine
