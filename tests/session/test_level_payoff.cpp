// The figures of a level across its attempts, and the stars they earn.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <ostream>
#include <string>
#include <vector>

#include "gameplay/session/LevelRun.h"
#include "gameplay/session/LevelSummary.h"
#include "gameplay/session/SkillBonus.h"
#include "gameplay/session/StarRules.h"

using TolvarInteractive::Ludora::GameController::LevelRun;
using TolvarInteractive::Ludora::GameController::SkillBonus;
using TolvarInteractive::Ludora::GameController::StarRules;

namespace {

// A row holds the arguments in the order Stars takes them, then the expected count, so in
// StarCase{"OneFall", 60, 90, 1, 3, 3, 2} the last 3 is landings and the 2 is stars.
struct StarCase {
  const char* name;
  int left, limit, falls, perfect, landings;
  int stars;
};
void PrintTo(const StarCase& c, std::ostream* os) { *os << c.name; }
class StarRulesTest : public testing::TestWithParam<StarCase> {};

// Defaults: 35 % of the clock left, no fall, half the landings perfect.
TEST_P(StarRulesTest, OneStarForEachThingDoneWellAndAtLeastOne) {
  const StarCase& c = GetParam();
  EXPECT_EQ(StarRules{}.Stars(c.left, c.limit, c.falls, c.perfect, c.landings), c.stars);
}
// Both shares are inclusive: 35 of 100 and 2 of 4 still earn their stars, while 34 of 100 loses
// one. OnlyTheTime and NothingWell both end at 1, since the minimum replaces a zero and adds
// nothing to a star already earned. The two zero divisors differ: a limit of 0 earns the time
// star, 0 landings earn no perfect star.
INSTANTIATE_TEST_SUITE_P(
    Cases, StarRulesTest,
    testing::Values(StarCase{"AllThree", 60, 90, 0, 3, 3, 3}, StarCase{"JustEnoughOfEach", 35, 100, 0, 2, 4, 3},
                    StarCase{"TooLittleTime", 34, 100, 0, 2, 4, 2}, StarCase{"OneFall", 60, 90, 1, 3, 3, 2},
                    StarCase{"TooFewPerfect", 60, 90, 0, 1, 3, 2}, StarCase{"OnlyTheTime", 60, 90, 2, 0, 3, 1},
                    StarCase{"NothingWell", 5, 90, 2, 0, 3, 1}, StarCase{"NoClockCountsAsTimeLeft", 0, 0, 0, 0, 3, 2},
                    StarCase{"NoLandingsEarnNoPerfectStar", 80, 90, 0, 0, 0, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StarRulesDesignTest, TheDesignersThresholdsApply) {
  StarRules lenient;
  lenient.MostFalls = 2;
  lenient.PerfectShare = 0;
  lenient.TimeLeftShare = 0;
  // Each figure sits exactly on its threshold: 0 of 90 left, 2 falls, 0 of 1 perfect.
  EXPECT_EQ(lenient.Stars(0, 90, 2, 0, 1), 3);
}

TEST(LevelRunTest, CheckpointsKeepTheFiguresRetriesKeepTheFallsAWinOrAnotherLevelStartsAfresh) {
  LevelRun run;
  run.Begin(2, false);
  run.Flipped(2);
  run.Landed(true);
  run.Begin(2, true);  // a checkpoint hop
  run.Landed(false);
  EXPECT_EQ(run.Flips, 2);
  EXPECT_EQ(run.Landings, 2);
  EXPECT_EQ(run.PerfectLandings, 1);
  run.Fell();
  // Without the continue flag Begin clears flips and landings, but the falls stay while the same
  // unwon level is begun again.
  run.Begin(2, false);  // the retry
  EXPECT_EQ(run.Falls, 1);
  EXPECT_EQ(run.Flips, 0);
  EXPECT_EQ(run.Landings, 0);
  run.Fell();
  run.Begin(2, false);
  EXPECT_EQ(run.Falls, 2);
  run.Win();
  run.Begin(2, false);  // played again after the win
  EXPECT_EQ(run.Falls, 0);
  run.Fell();
  run.Begin(3, false);  // another level
  EXPECT_EQ(run.Falls, 0);
  EXPECT_EQ(run.Level, 3);
  run.Flipped(-1);  // nothing negative counts
  EXPECT_EQ(run.Flips, 0);
}

TEST(LevelSummaryTest, FillsEveryKeyOfAFormat) {
  EXPECT_EQ(LevelSummary::Fill("Level {n} of {of}, {n}!", {{"n", "2"}, {"of", "10"}}), "Level 2 of 10, 2!");
  // A key without a value keeps its braces.
  EXPECT_EQ(LevelSummary::Fill("{missing} stays", {{"n", "2"}}), "{missing} stays");
}

// A run with more stars never pays less than one with fewer, whatever either's flips, for
// the shipped values and for designers' values whose flip cap outgrows a star.
TEST(SkillBonusTest, MoreStarsNeverPayLessWhateverTheFlips) {
  const SkillBonus designs[] = {SkillBonus{}, SkillBonus{20, 5, 60}, SkillBonus{10, 50, 1000}, SkillBonus{0, 5, 30}};
  for (const SkillBonus& b : designs) {
    SCOPED_TRACE(testing::Message() << b.CoinsPerStar << "/" << b.CoinsPerFlip << "/" << b.FlipCoinsCap);
    EXPECT_LE(b.EffectiveFlipCap(), std::max(b.CoinsPerStar, 0));
    for (int stars = 1; stars < 3; ++stars)
      for (int flipsFewer = 0; flipsFewer <= 40; ++flipsFewer)
        for (int flipsMore : {0, 1, 7, 40})
          EXPECT_GE(b.StarCoins(stars + 1) + b.FlipCoins(flipsMore), b.StarCoins(stars) + b.FlipCoins(flipsFewer))
              << stars << " stars, " << flipsMore << " vs " << flipsFewer << " flips";
  }
}

TEST(SkillBonusTest, BadDesignerValuesPayNothingAndHugeOnesStopAtTheLargestAmount) {
  const SkillBonus negative{-20, -5, -1};
  EXPECT_EQ(negative.StarCoins(3), 0);
  EXPECT_EQ(negative.FlipCoins(10), 0);
  const SkillBonus huge{INT32_MAX, INT32_MAX, INT32_MAX};
  EXPECT_EQ(huge.StarCoins(3), INT32_MAX);
  EXPECT_EQ(huge.FlipCoins(1000), INT32_MAX);
  EXPECT_EQ(SkillBonus{}.FlipCoins(-3), 0);
  EXPECT_EQ(SkillBonus{}.StarCoins(7), SkillBonus{}.StarCoins(3));
}

// Each missed star names what it asks for and what the run did instead.
TEST(LevelSummaryTest, MissedStarsSayWhatTheyAskFor) {
  LevelSummary summary;
  using Lines = std::vector<std::string>;
  EXPECT_EQ(summary.MissedReasons(12, 90, 0, 3, 3), Lines{"Missed: Finish with 32 s left (you had 12 s)"});
  EXPECT_EQ(summary.MissedReasons(60, 90, 2, 1, 4),
            (Lines{"Missed: No falls (you had 2 falls)", "Missed: Half the landings PERFECT (1 of 4)"}));
  EXPECT_EQ(summary.MissedReasons(60, 90, 0, 3, 3), Lines{});
  // Nothing done well still earns a star, so two reasons at most.
  EXPECT_EQ(summary.MissedReasons(1, 90, 1, 0, 2).size(), 2u);
  summary.Rules.MostFalls = 2;
  summary.Rules.PerfectShare = 0.75f;
  EXPECT_EQ(summary.MissedReasons(60, 90, 3, 2, 4),
            (Lines{"Missed: At most 2 falls (you had 3 falls)", "Missed: 75% of the landings PERFECT (2 of 4)"}));
}

}  // namespace
