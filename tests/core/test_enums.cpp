/*
 * Pins the numbers and spellings of the shared enums, which are kept both as integers and as
 * names. One helper compares an enum's name table with a literal list and converts each entry in
 * both directions through the engine's functions. The remaining tests cover names that must be
 * refused and the same conversions made through a record's field. The tests share no state and can
 * run in any order.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/Enums.h"
#include "engine/Fields.h"

using namespace TolvarInteractive::Shared;

namespace {

using Table = std::vector<std::pair<std::string, int>>;

// Every member, in value order, with its name; and nothing else.
template <class E>
void ExpectExactly(const Table& expected) {
  // The argument only carries the type that picks the overload. For AdTypes it is 0, which is no
  // member.
  Table actual;
  for (const auto& n : EnumNames(E{})) actual.emplace_back(std::string(n.name), static_cast<int>(n.value));
  // Vector equality covers length and order too, so an added, missing or moved member fails here.
  EXPECT_EQ(actual, expected);
  for (const auto& [name, value] : expected) {
    auto fromName = engine::FromName<E>(name);
    // The optional is dereferenced next, so an unknown name has to stop here. The ASSERT leaves
    // only this helper; the caller goes on with the next enum.
    ASSERT_TRUE(fromName) << name;
    EXPECT_EQ(static_cast<int>(*fromName), value) << name;
    EXPECT_EQ(engine::ToName(static_cast<E>(value)), name);
  }
  // Checked at compile time for each enum passed in, so a narrower underlying type breaks the
  // build.
  static_assert(sizeof(E) == 4, "stored as 32-bit integers");
}

TEST(EnumsTest, ValuesAndNamesAreExact) {
  ExpectExactly<Scenes>({{"SplashScreen", 0}, {"LoadingScreen", 1}, {"MainMenu", 2}, {"LevelSelection", 3},
                         {"PlayerSelection", 4}, {"GamePlay", 5}});
  ExpectExactly<GameMode>({{"LevelMode", 0}, {"SurvivalMode", 1}});
  ExpectExactly<GameState>({{"None", 0}, {"GamePaused", 1}, {"GameResumed", 2}, {"GameWin", 3}, {"GameLoose", 4}});
  ExpectExactly<SoundType>({{"GameSplash", 0}, {"MenusMusic", 1}, {"GamePlayMusic", 2}, {"LevelComplete", 3},
                            {"LevelFailed", 4}, {"ButtonPressed", 5}, {"CountDown", 6},
                            {"VirtualItemPurchased", 7}});
  ExpectExactly<CurrencyTypes>({{"Coins", 0}, {"Other", 1}});
  ExpectExactly<Orientation>({{"Landscape", 0}, {"Portrait", 1}});
  ExpectExactly<Brands>({{"Strevon", 0}, {"Liskar", 1}, {"Domvel", 2}, {"Quarrin", 3}});
  ExpectExactly<Platforms>({{"Google", 0}, {"Apple", 1}, {"Amazon", 2}, {"UDP", 3}});
  ExpectExactly<ProjectCategory>({{"Action", 0}, {"Adventure", 1}, {"Arcade", 2}, {"Board", 3}, {"Card", 4},
                                  {"Casino", 5}, {"Casual", 6}, {"Education", 7}, {"Music", 8}, {"Puzzle", 9},
                                  {"Racing", 10}, {"RolePlaying", 11}, {"Simulation", 12}, {"Sports", 13},
                                  {"Strategy", 14}, {"Trivia", 15}, {"Word", 16}});
  ExpectExactly<PlacementTypes>({{"Network", 0}, {"CrossPromo", 1}, {"Both", 2}});
  ExpectExactly<PlacementNames>({{"MainMenu", 0}, {"LevelSelection", 1}, {"PlayerSelection", 2},
                                 {"LoadingScreen", 3}, {"PauseScreen", 4}, {"LevelComplete", 5},
                                 {"LevelFailed", 6}});
  // Numbering starts at 1 here, so an entry's place in the list is one less than its value: ICON
  // is at index 0 with value 1.
  ExpectExactly<AdTypes>({{"ICON", 1}, {"INTERSTITIAL", 2}, {"NATIVE", 3}, {"VIDEO", 4}, {"BANNER", 5},
                          {"REWARDED", 6}, {"INTERSTITIALVIDEO", 7}, {"NATIVEVIDEO", 8}});
  ExpectExactly<CampaignType>({{"LocalCampaign", 0}, {"BrandCampaign", 1}, {"CategoryCampaign", 2},
                               {"UniversalCampaign", 3}});
  ExpectExactly<Stage>({{"TESTING", 0}, {"PRODUCTION", 1}});
}

// Lookup neither folds case nor trims: one lower-case letter or one trailing blank is enough for a
// refusal.
TEST(EnumsTest, NamesAreMatchedExactly) {
  EXPECT_FALSE(engine::FromName<Platforms>("google"));
  EXPECT_FALSE(engine::FromName<Platforms>("Google "));
  EXPECT_FALSE(engine::FromName<AdTypes>(""));
  EXPECT_FALSE(engine::FromValue<AdTypes>(0));  // there is no value 0
}

struct Holder {
  PlacementNames Placement = PlacementNames::MainMenu;
  template <class V>
  void VisitFields(V& v) {
    // The string is the JSON key, and the visitor gets the field itself, so this one function
    // serves writing and reading.
    v("Placement", Placement);
  }
};

TEST(EnumsTest, RecordsWriteNamesAndReadNamesOrValues) {
  Holder h;
  h.Placement = PlacementNames::LevelFailed;
  EXPECT_EQ(engine::WriteRecord(h).dump(), R"({"Placement":"LevelFailed"})");
  Holder r;
  EXPECT_TRUE(engine::ReadRecord(engine::Json::parse(R"({"Placement": "PauseScreen"})"), r));
  EXPECT_EQ(r.Placement, PlacementNames::PauseScreen);
  // A number is taken as the member's value: 5 is LevelComplete.
  EXPECT_TRUE(engine::ReadRecord(engine::Json::parse(R"({"Placement": 5})"), r));
  EXPECT_EQ(r.Placement, PlacementNames::LevelComplete);
  // The read before left LevelComplete, so finding it again shows that a refused name does not
  // touch the field.
  EXPECT_FALSE(engine::ReadRecord(engine::Json::parse(R"({"Placement": "Nowhere"})"), r));
  EXPECT_EQ(r.Placement, PlacementNames::LevelComplete);
}

}  // namespace
