// Reader of the product server's list replies: {"Data": [ {...}, {...} ]}.
// Members are matched to the record's fields by name; unknown members are ignored and
// missing ones keep the record's defaults. A reply that is not of this form yields an
// empty list and a warning on the engine's log.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Fields.h"

namespace TolvarInteractive::Shared {

template <class T>
struct Wrapper {
  std::vector<T> Data;

  template <class V>
  void VisitFields(V& v) {
    v("Data", Data);
  }
};

class JsonHelper {
 public:
  template <engine::Record T>
  static std::vector<T> FromJson(std::string_view json) {
    std::string parseError;
    std::optional<engine::Json> parsed = engine::ParseJson(json, &parseError);
    if (!parsed) {
      ReportProblem("reply is not JSON");
      return {};
    }
    if (!parsed->is_object() || !parsed->contains("Data") || !(*parsed)["Data"].is_array()) {
      ReportProblem("reply has no \"Data\" list");
      return {};
    }
    Wrapper<T> wrapper;
    engine::ReadContext ctx;
    if (!engine::ReadRecord(*parsed, wrapper, ctx))
      for (const auto& e : ctx.errors) ReportProblem(e);
    return std::move(wrapper.Data);
  }

 private:
  // The parser's own message is left out: it quotes the reply, which may carry secrets.
  static void ReportProblem(const std::string& what);
};

}  // namespace TolvarInteractive::Shared
