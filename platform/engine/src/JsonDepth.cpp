#include "engine/JsonDepth.h"

namespace engine {

namespace {

// The parser's own document builder, with a count of the open arrays and objects: refusing
// the level past the bound ends the parse there.
template <class J>
class DepthBoundBuilder : public nlohmann::detail::json_sax_dom_parser<J> {
  using Base = nlohmann::detail::json_sax_dom_parser<J>;

 public:
  DepthBoundBuilder(J& out, int maxDepth) : Base(out, true), maxDepth_(maxDepth) {}
  bool start_object(std::size_t n) { return Enter() && Base::start_object(n); }
  bool start_array(std::size_t n) { return Enter() && Base::start_array(n); }
  bool end_object() { return --depth_, Base::end_object(); }
  bool end_array() { return --depth_, Base::end_array(); }
  bool tooDeep() const { return tooDeep_; }

 private:
  bool Enter() {
    if (++depth_ <= maxDepth_) return true;
    tooDeep_ = true;
    return false;
  }
  int depth_ = 0;
  int maxDepth_;
  bool tooDeep_ = false;
};

}  // namespace

template <class J>
bool ParseJsonWithin(std::string_view text, J& out, int maxDepth) {
  J parsed;
  DepthBoundBuilder<J> builder(parsed, maxDepth);
  const bool ok = J::sax_parse(text.begin(), text.end(), &builder, nlohmann::detail::input_format_t::json, true);
  if (!ok || builder.tooDeep()) {
    out = J();
    return false;
  }
  out = std::move(parsed);
  return true;
}

template bool ParseJsonWithin<nlohmann::json>(std::string_view, nlohmann::json&, int);
template bool ParseJsonWithin<nlohmann::ordered_json>(std::string_view, nlohmann::ordered_json&, int);

bool JsonDepthWithin(std::string_view text, int maxDepth) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;  // the escaped character cannot end the string
      else if (c == '"')
        inString = false;
      continue;
    }
    switch (c) {
      case '"': inString = true; break;
      case '[':
      case '{':
        if (++depth > maxDepth) return false;
        break;
      case ']':
      case '}':
        --depth;
        break;
      default: break;
    }
  }
  return true;
}

}  // namespace engine
