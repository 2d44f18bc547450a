/*
 * Checks how records become JSON and come back through their VisitFields template, which hands a
 * name and a reference for each field to a visitor. ReadRecord changes the fields it finds,
 * collects messages in a ReadContext and returns false if there were any, while good members are
 * still taken. WriteRecord gives ordered JSON, and the tests use its text to compare whole
 * records. Colours are tried directly through FieldIO, and ParseJson covers text that does not
 * parse.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/Fields.h"

using namespace engine;

namespace fieldtest {

enum class Mode { Easy = 0, Hard = 1 };
constexpr EnumName<Mode> kModeNames[] = {{Mode::Easy, "Easy"}, {Mode::Hard, "Hard"}};
// The unnamed argument only selects the overload for this enum. The span views a constant array
// that lives as long as the program, so it can be returned.
constexpr std::span<const EnumName<Mode>> EnumNames(Mode) { return kModeNames; }

struct Inner {
  int Count = 1;
  std::string Label = "x";
  template <class V>
  void VisitFields(V& v) {
    v("Count", Count);
    v("Label", Label);
  }
};

// Apart from mode, maybe and Big, the defaults are neither zero nor empty, so a field that gets
// cleared instead of kept shows up in the comparison.
struct Rec {
  bool Flag = true;
  int Level = 3;
  float Speed = 1.5f;
  std::string Name = "def";
  std::vector<int> Scores{1, 2};
  Mode mode = Mode::Easy;
  Inner inner;
  std::optional<int> maybe;
  Vec3 pos{1, 2, 3};
  std::uint8_t Small = 7;
  unsigned long long Big = 0;
  // The order of these calls is the order of members in the written text, so moving a line changes
  // the output that WritesPrettyJsonInFieldOrder expects.
  template <class V>
  void VisitFields(V& v) {
    v("Flag", Flag);
    v("Level", Level);
    v("Speed", Speed);
    v("Name", Name);
    v("Scores", Scores);
    v("mode", mode);
    v("inner", inner);
    v("maybe", maybe);
    v("pos", pos);
    v("Small", Small);
    v("Big", Big);
  }
};

OrderedJson Written(const Rec& r) { return WriteRecord(r); }

TEST(FieldsTest, MissingMembersKeepDefaultsAndUnknownOnesAreIgnored) {
  Rec r;
  ReadContext ctx;
  EXPECT_TRUE(ReadRecord(Json::parse(R"({"Level": 9, "Extra": [1, 2], "inner": {"Label": "y", "More": 1}})"), r, ctx));
  EXPECT_TRUE(ctx.errors.empty());
  EXPECT_EQ(r.Level, 9);
  EXPECT_EQ(r.inner.Label, "y");
  // Rec has no equality operator, so the texts are compared. This also shows that the fields not
  // named in the input kept their defaults.
  EXPECT_EQ(Written(r).dump(), Written([] {
                                 Rec d;
                                 d.Level = 9;
                                 d.inner.Label = "y";
                                 return d;
                               }())
                                   .dump());
  // Designer files report them.
  ReadContext strict;
  strict.reportUnknown = true;
  Rec s;
  EXPECT_FALSE(ReadRecord(Json::parse(R"({"Level": 9, "Extra": 1})"), s, strict));
  EXPECT_EQ(strict.errors, (std::vector<std::string>{"unknown field 'Extra'"}));
  EXPECT_EQ(s.Level, 9);
}

TEST(FieldsTest, WrongTypedMemberIsAnErrorAndKeepsItsValue) {
  struct Case {
    const char* json;
    const char* error;
  };
  const Case cases[] = {
      {R"({"Level": "3"})", "Level: expected an integer"},
      {R"({"Level": 2.5})", "Level: expected an integer"},
      {R"({"Flag": 1})", "Flag: expected true or false"},
      {R"({"Speed": "fast"})", "Speed: expected a number"},
      {R"({"Name": 5})", "Name: expected a text"},
      {R"({"Scores": 3})", "Scores: expected a list"},
      {R"({"mode": "Medium"})", "mode: unknown value 'Medium'"},
      {R"({"inner": 4})", "inner: expected an object"},
      {R"({"inner": {"Count": "many"}})", "inner.Count: expected an integer"},
      {R"({"pos": [1, 2]})", "pos: expected 3 numbers"},
      {R"({"Small": 300})", "Small: integer out of range"},
      {R"({"Small": -1})", "Small: integer out of range"},
      {R"({"Level": 3000000000})", "Level: integer out of range"},
  };
  const std::string defaults = Written(Rec{}).dump();
  for (const Case& c : cases) {
    Rec r;
    ReadContext ctx;
    // Every case also carries a good member, which is read all the same.
    Json j = Json::parse(c.json);
    // The right side is evaluated before the left, so contains is asked before the left j["Name"]
    // can insert a null member. The case with a wrong Name keeps its 5; the others get "other".
    j["Name"] = j.contains("Name") ? j["Name"] : Json("other");
    EXPECT_FALSE(ReadRecord(j, r, ctx)) << c.json;
    EXPECT_EQ(ctx.errors, (std::vector<std::string>{c.error})) << c.json;
    if (std::string(c.json).find("Name") == std::string::npos) {
      EXPECT_EQ(r.Name, "other") << c.json;
      // The good member is put back to its default so that the whole record can be compared with
      // the defaults below.
      r.Name = "def";
    }
    EXPECT_EQ(Written(r).dump(), defaults) << c.json;
  }
}

TEST(FieldsTest, ValuesThatReadAsTheirField) {
  Rec r;
  ReadContext ctx;
  // 4.0 has no fraction and passes as an integer, unlike 2.5 in the cases above. An enum takes its
  // number as well as its name, null empties a text, and 18446744073709551615 and 255 are the
  // largest values of their fields.
  EXPECT_TRUE(ReadRecord(Json::parse(R"({"Level": 4.0, "Big": 18446744073709551615, "mode": 1,
                                         "Name": null, "maybe": 5, "Small": 255, "Speed": 2})"),
                         r, ctx))
      << (ctx.errors.empty() ? "" : ctx.errors[0]);
  EXPECT_EQ(r.Level, 4);
  EXPECT_EQ(r.Big, std::numeric_limits<unsigned long long>::max());
  EXPECT_EQ(r.mode, Mode::Hard);
  EXPECT_EQ(r.Name, "");
  EXPECT_EQ(r.maybe, 5);
  EXPECT_EQ(r.Small, 255);
  EXPECT_EQ(r.Speed, 2.0f);
}

TEST(FieldsTest, ColoursAreReadFromHexTextOrNumbers) {
  struct Case {
    Json json;
    std::optional<Color> want;  // nullopt: an error, the colour kept
  };
  // Two hex digits make one channel divided by 255, so 80 gives 128/255, and alpha is 1 when left
  // out. The refused texts have a wrong length, no leading #, or a letter, sign or space where a
  // hex digit belongs.
  const Case cases[] = {
      {"#ff8000", Color(1, 128 / 255.0f, 0, 1)},
      {"#FF800040", Color(1, 128 / 255.0f, 0, 64 / 255.0f)},
      {Json::array({0.5, 0.25, 1}), Color(0.5f, 0.25f, 1, 1)},
      {"#ff800", std::nullopt},
      {"ff8000a", std::nullopt},
      {"#ff80zz", std::nullopt},
      {"#+f8000", std::nullopt},
      {"# f8000", std::nullopt},
      {"#ff8000 ", std::nullopt},
      {Json::array({1, "red", 0}), std::nullopt},
  };
  for (const Case& c : cases) {
    // A colour that no case expects, so a kept value cannot be mistaken for one that was read.
    Color v(0.1f, 0.2f, 0.3f, 0.4f);
    ReadContext ctx;
    EXPECT_EQ(FieldIO<Color>::Read(c.json, v, ctx), c.want.has_value()) << c.json.dump();
    const Color want = c.want.value_or(Color(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(v, want) << c.json.dump();
    EXPECT_EQ(ctx.errors.size(), c.want ? 0u : 1u) << c.json.dump();
  }
}

TEST(FieldsTest, WritesPrettyJsonInFieldOrder) {
  Rec r;
  // Widened to double this would print as 0.10000000149011612; the expected text has the short
  // 0.1.
  r.Speed = 0.1f;
  r.mode = Mode::Hard;
  r.maybe = 2;
  EXPECT_EQ(DumpPretty(WriteRecord(r)), R"({
  "Flag": true,
  "Level": 3,
  "Speed": 0.1,
  "Name": "def",
  "Scores": [
    1,
    2
  ],
  "mode": "Hard",
  "inner": {
    "Count": 1,
    "Label": "x"
  },
  "maybe": 2,
  "pos": [
    1.0,
    2.0,
    3.0
  ],
  "Small": 7,
  "Big": 0
})");
}

TEST(FieldsTest, WrittenRecordReadsBackTheSame) {
  Rec r;
  r.Flag = false;
  r.Level = -12;
  r.Speed = 3.25f;
  r.Name = "Zoë \"quoted\"";
  r.Scores = {};
  r.inner.Count = 42;
  r.pos = {0.3f, -1, 1e-3f};
  // One more than the largest signed 64-bit value, so a detour through a signed integer would
  // spoil it.
  r.Big = 1ull << 63;
  std::string text = DumpPretty(WriteRecord(r));
  auto parsed = ParseJson(text);
  ASSERT_TRUE(parsed);
  Rec back;
  // Filled beforehand, so the empty list in the text must replace the old entries and not merely
  // add nothing.
  back.Scores = {9};
  EXPECT_TRUE(ReadRecord(*parsed, back));
  EXPECT_EQ(DumpPretty(WriteRecord(back)), text);
}

TEST(FieldsTest, TextThatIsNotJsonIsReported) {
  std::string error;
  EXPECT_FALSE(ParseJson("{\"a\": ", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(ParseJson("[1, 2]"));
}

}  // namespace fieldtest
