/*
 * Turns events into the journal's JSON lines and back. EncodeLine and DecodeLine share the name
 * tables, so what one writes the other can read. ReadJournal loads each file and passes its text
 * to ReadJournalText, which cuts it into lines and gives each non-empty one to DecodeLine. The
 * outcome gathers in one JournalContents: events in order, refused lines counted, and a limited
 * number of them described.
 */
#include "analytics/Journal.h"

#include <array>
#include <utility>

#include "engine/Fields.h"
#include "engine/Files.h"
#include "engine/JsonDepth.h"

namespace analytics {

namespace {

template <class E, std::size_t N>
using NameTable = std::array<std::pair<E, const char*>, N>;

// These texts are the stored format in both directions: changing one makes the lines already
// written with it unreadable.
constexpr NameTable<ProgressionStatus, 3> kStatusNames{{
    {ProgressionStatus::Start, "start"}, {ProgressionStatus::Complete, "complete"}, {ProgressionStatus::Fail, "fail"}}};
constexpr NameTable<AdAction, 2> kActionNames{{{AdAction::Show, "show"}, {AdAction::Clicked, "clicked"}}};
constexpr NameTable<AdType, 5> kTypeNames{{{AdType::Video, "video"},
                                           {AdType::RewardedVideo, "rewardedvideo"},
                                           {AdType::Interstitial, "interstitial"},
                                           {AdType::OfferWall, "offerwall"},
                                           {AdType::Banner, "banner"}}};

// A value outside its table is written as "unknown", which no table holds, so DecodeLine would
// refuse that line.
template <class E, std::size_t N>
const char* NameIn(const NameTable<E, N>& table, E value) {
  for (const auto& [v, name] : table)
    if (v == value) return name;
  return "unknown";
}

// The match is exact, so "Start" does not find "start". Without a match `out` keeps its value.
template <class E, std::size_t N>
bool ValueIn(const NameTable<E, N>& table, const std::string& name, E& out) {
  for (const auto& [v, n] : table)
    if (name == n) return out = v, true;
  return false;
}

// A line nests two levels (the object and its progression list).
constexpr int kLineDepth = 2;

// A missing member and one of another type both give false, so one reason in the caller covers
// both cases.
bool TextMember(const engine::Json& j, const char* key, std::string& out) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_string()) return false;
  out = it->get<std::string>();
  return true;
}

// Counting goes on after the list is full: 25 bad lines in an otherwise clean read give badLines
// 25 and 20 problems.
void Problem(JournalContents& into, const std::string& fileLabel, std::size_t lineNumber, const std::string& why) {
  ++into.badLines;
  if (into.problems.size() < JournalContents::kMaxProblems)
    into.problems.push_back(fileLabel + " line " + std::to_string(lineNumber) + ": " + why);
}

}  // namespace

const char* ToName(ProgressionStatus s) { return NameIn(kStatusNames, s); }
const char* ToName(AdAction a) { return NameIn(kActionNames, a); }
const char* ToName(AdType t) { return NameIn(kTypeNames, t); }
bool FromName(const std::string& name, ProgressionStatus& out) { return ValueIn(kStatusNames, name, out); }
bool FromName(const std::string& name, AdAction& out) { return ValueIn(kActionNames, name, out); }
bool FromName(const std::string& name, AdType& out) { return ValueIn(kTypeNames, name, out); }

// The ordered object keeps insertion order, so the order of these assignments is the order in the
// line. Without indentation the dump is a single line, and a line feed inside a text is escaped,
// so the one added at the end is the only real one.
std::string EncodeLine(const Event& e) {
  engine::OrderedJson j;
  j["ts"] = e.timestamp;
  switch (e.kind) {
    case Event::Kind::SessionStart:
      j["event"] = "session_start";
      break;
    case Event::Kind::Progression:
      j["event"] = "progression";
      j["status"] = ToName(e.status);
      j["progression"] = e.progression;
      break;
    case Event::Kind::Ad:
      j["event"] = "ad";
      j["action"] = ToName(e.action);
      j["type"] = ToName(e.adType);
      j["sdk"] = e.sdkName;
      j["placement"] = e.placement;
      break;
  }
  // Texts come from designers and servers: bytes that are not UTF-8 are replaced rather
  // than refused, so one odd name cannot stop the journal.
  return j.dump(-1, ' ', false, engine::OrderedJson::error_handler_t::replace) + "\n";
}

// Works on a local event and moves it to `out` at the very end, so a refused line leaves the
// caller's event untouched. Members it does not look for are ignored.
bool DecodeLine(std::string_view line, Event& out, std::string& why) {
  // Checked before parsing, so an oversized line costs no parse: 65536 bytes still pass, 65537 do
  // not.
  if (line.size() > kJournalLineLimit) return why = "longer than " + std::to_string(kJournalLineLimit) + " bytes", false;
  engine::Json j;
  engine::JsonFault fault;
  if (!engine::ParseJsonWithin(line, j, &fault, kLineDepth))
    return why = fault.tooDeep ? "nested too deeply" : "not JSON", false;
  if (!j.is_object()) return why = "not a JSON object", false;
  Event e;
  auto ts = j.find("ts");
  // A fraction such as 1.5 or a quoted number is refused here, not rounded or converted.
  if (ts == j.end() || !ts->is_number_integer()) return why = "\"ts\" is not a whole number", false;
  e.timestamp = ts->get<long long>();
  std::string kind;
  if (!TextMember(j, "event", kind)) return why = "\"event\" is not a text", false;
  if (kind == "session_start") {
    e.kind = Event::Kind::SessionStart;
  } else if (kind == "progression") {
    e.kind = Event::Kind::Progression;
    std::string status;
    if (!TextMember(j, "status", status) || !FromName(status, e.status)) return why = "unknown progression status", false;
    auto texts = j.find("progression");
    if (texts == j.end() || !texts->is_array() || texts->empty() || texts->size() > 2)
      return why = "\"progression\" is not a list of one or two texts", false;
    // Each element is checked as it is copied: ["3", 7] fails at its second element, and the text
    // already copied goes away with the local event.
    for (const auto& t : *texts) {
      if (!t.is_string()) return why = "\"progression\" is not a list of one or two texts", false;
      e.progression.push_back(t.get<std::string>());
    }
  } else if (kind == "ad") {
    e.kind = Event::Kind::Ad;
    std::string action, type;
    if (!TextMember(j, "action", action) || !FromName(action, e.action)) return why = "unknown advertisement action", false;
    if (!TextMember(j, "type", type) || !FromName(type, e.adType)) return why = "unknown advertisement type", false;
    if (!TextMember(j, "sdk", e.sdkName)) return why = "\"sdk\" is not a text", false;
    if (!TextMember(j, "placement", e.placement)) return why = "\"placement\" is not a text", false;
  } else {
    return why = "unknown event", false;
  }
  out = std::move(e);
  return true;
}

void ReadJournalText(std::string_view text, const std::string& fileLabel, JournalContents& into) {
  std::size_t start = 0, number = 0;
  while (start < text.size()) {
    ++number;
    const std::size_t end = text.find('\n', start);
    const bool complete = end != std::string_view::npos;
    std::string_view line = text.substr(start, complete ? end - start : std::string_view::npos);
    start = complete ? end + 1 : text.size();
    if (line.empty()) continue;
    Event e;
    std::string why;
    if (DecodeLine(line, e, why)) {
      into.events.push_back(std::move(e));
    } else if (!complete) {
      // Every write ends with a line feed: a last line without one was cut short by a crash.
      ++into.tornLines;
    } else {
      // A torn line ends up here, counted as bad, once a later append has put a line feed after
      // it.
      Problem(into, fileLabel, number, why);
    }
  }
}

JournalContents ReadJournal(const std::string& dataFolder) {
  JournalContents out;
  // The older file goes first so that events come out in the order they were written.
  for (const char* name : {kOlderJournalName, kJournalName}) {
    const std::string path = engine::Files::Join(dataFolder, name);
    if (!engine::Files::Exists(path)) continue;
    std::string why;
    auto text = engine::Files::ReadAll(path, kJournalReadLimit, &why);
    if (!text) {
      // An unreadable file is a problem but not a bad line, and it is left out of filesRead; the
      // other file is still read.
      if (out.problems.size() < JournalContents::kMaxProblems) out.problems.push_back(path + ": " + why + ", skipped");
      continue;
    }
    ++out.filesRead;
    ReadJournalText(*text, name, out);
  }
  return out;
}

}  // namespace analytics
