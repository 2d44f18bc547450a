// Reader of the product server's list replies: {"Data": [ {...}, {...} ]}.
// Members are matched to the record's fields by name; unknown members are ignored and
// missing ones keep the record's defaults. A reply that is not of this form yields an
// empty list and a warning on the engine's log (FromJson), or nothing (TryFromJson, for
// callers that must tell an unreadable reply from an empty list).
#pragma once

#include <optional>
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
    std::vector<T> out;
    Read(json, out);
    return out;
  }

  // Nothing when the text is not such an object or any element has a member of the wrong
  // type or range; `why` (when given) says what was wrong, without quoting the reply.
  template <engine::Record T>
  static std::optional<std::vector<T>> TryFromJson(std::string_view json, std::string* why = nullptr) {
    std::vector<T> out;
    std::string problem = Read(json, out, /*report=*/false);
    if (problem.empty()) return out;
    if (why) *why = problem;
    return std::nullopt;
  }

 private:
  // Reads what it can into `out`; the first problem, or the empty text.
  template <engine::Record T>
  static std::string Read(std::string_view json, std::vector<T>& out, bool report = true) {
    std::optional<engine::Json> parsed = engine::ParseJson(json);
    if (!parsed) return Problem("reply is not JSON", report);
    if (!parsed->is_object() || !parsed->contains("Data") || !(*parsed)["Data"].is_array())
      return Problem("reply has no \"Data\" list", report);
    Wrapper<T> wrapper;
    engine::ReadContext ctx;
    std::string first;
    if (!engine::ReadRecord(*parsed, wrapper, ctx)) {
      first = ctx.errors.front();
      if (report)
        for (const auto& e : ctx.errors) ReportProblem(e);
    }
    out = std::move(wrapper.Data);
    return first;
  }
  static std::string Problem(std::string what, bool report) {
    if (report) ReportProblem(what);
    return what;
  }
  // The parser's own message is left out: it quotes the reply, which may carry secrets.
  static void ReportProblem(const std::string& what);
};

}  // namespace TolvarInteractive::Shared
