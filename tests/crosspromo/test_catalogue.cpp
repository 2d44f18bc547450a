// The two exchanges with the product server and the catalogue and rotation lists built
// from their replies.
#include <gtest/gtest.h>

#include "crosspromo/CrossPromoFixture.h"
#include "crosspromo/CrossPromoReplies.h"
#include "crosspromo/PromoTextBound.h"

namespace {

using namespace crosspromo_test;
using Fields = std::vector<std::pair<std::string, std::string>>;

// The first exchange sends the game's own project id and gets the promoted ids back. The second
// sends those ids as numbered fields, ProjectId1 and ProjectId2, with their number in Count.
TEST_F(CrossPromoTest, IdsTravelInTheServersOrderToTheLinksRequest) {
  Catalogue({12, 34}, {});
  ASSERT_TRUE(Start());
  const auto requests = server.requests();
  // An ASSERT and not an EXPECT, because the lines below index the first two requests and would
  // read past the end of a shorter list.
  ASSERT_GE(requests.size(), 2u);
  EXPECT_EQ(requests[0].path, kProjectsPath);
  // The fields are compared as a list, so their order matters as well as their values. The
  // expected signature goes through the server's own helper to take the form in which its journal
  // keeps it.
  EXPECT_EQ(requests[0].fields, (Fields{{"ProjectId", "7"}, {"Signature", testing_support::CannedServer::SignatureAsJournaled(kSignature)}, {"Platform", "Google"},
                                        {"Brand", "Strevon"}, {"Category", "Action"}}));
  EXPECT_EQ(requests[1].path, kLinksPath);
  EXPECT_EQ(requests[1].fields, (Fields{{"ProjectId1", "12"}, {"ProjectId2", "34"}, {"Signature", testing_support::CannedServer::SignatureAsJournaled(kSignature)},
                                        {"Platform", "Google"}, {"Count", "2"}}));
  EXPECT_EQ(ads->projects, (std::vector<int32_t>{12, 34}));
  EXPECT_TRUE(ads->isInitialized);
  // Seven shuffles, seeds 0 to 6.
  EXPECT_EQ(ads->seedValue, 6);
}

// One links reply holding the cases: project 1 with two icons (the later one counts, listed
// once) and an empty still-image link; project 2 with no icon; project 3 absent from the reply.
TEST_F(CrossPromoTest, TheCatalogueFollowsTheLinkRecords) {
  // The records are applied in order: 1/icon.png replaces 1/old.png, while still images add up.
  // The record of kind 99 matches no known kind and leaves no trace in the catalogue.
  Catalogue({1, 2, 3}, {{1, AdTypes::ICON, "1/old.png", "One"},
                        {1, AdTypes::INTERSTITIAL, ""},
                        {1, AdTypes::ICON, "1/icon.png"},
                        {2, AdTypes::INTERSTITIAL, "2/a.png", "Two"},
                        {2, AdTypes::INTERSTITIAL, "2/b.png"},
                        {1, static_cast<AdTypes>(99), "1/unknown.bin"}});
  ASSERT_TRUE(Start());
  // The entries come from the project list and the link records only fill them in. Project 3
  // therefore has an entry although no record names it.
  ASSERT_EQ(ads->adData.size(), 3u);
  const AdData& one = ads->adData[0];
  EXPECT_EQ(one.name, "One");
  EXPECT_EQ(one.iconFileLink, "1/icon.png");
  // The empty link is kept in the entry but does not count as a still image, so project 1 is
  // missing from the interstitial and native lists below.
  EXPECT_EQ(one.interstitialFileLink, std::vector<std::string>{""});
  ASSERT_TRUE(one.promoMessage);
  EXPECT_EQ(*one.promoMessage, std::vector<std::string>{"Play game 1!"});
  const AdData& two = ads->adData[1];
  EXPECT_EQ(two.iconFileLink, "");
  EXPECT_EQ(two.interstitialFileLink, (std::vector<std::string>{"2/a.png", "2/b.png"}));
  const AdData& three = ads->adData[2];
  EXPECT_EQ(three.project, 3);
  EXPECT_TRUE(three.name.empty());
  EXPECT_TRUE(three.interstitialFileLink.empty());
  EXPECT_FALSE(three.promoMessage);
  // The lists hold indices into adData: 0 is project 1 and 1 is project 2. Icons and banners need
  // an icon link, which only project 1 has.
  EXPECT_EQ(ads->IconAds, std::vector<int32_t>{0});
  EXPECT_EQ(ads->BannerAds, std::vector<int32_t>{0});
  // Project 2 has no icon and is listed all the same, because a non-empty still link is enough for
  // these two kinds.
  EXPECT_EQ(ads->InterstitialAds, std::vector<int32_t>{1});
  EXPECT_EQ(ads->NativeAds, std::vector<int32_t>{1});
  EXPECT_TRUE(ads->VideoAds.empty());
}

TEST_F(CrossPromoTest, AnEmptyProjectListEndsWithAWarning) {
  Catalogue({}, {});
  ASSERT_TRUE(Start());
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  // An empty project list does not stop the second exchange. It goes out with no ProjectId fields
  // and a Count of 0, and the component still ends up initialized.
  EXPECT_EQ(requests[1].fields, (Fields{{"Signature", testing_support::CannedServer::SignatureAsJournaled(kSignature)}, {"Platform", "Google"}, {"Count", "0"}}));
  EXPECT_TRUE(ads->isInitialized);
  EXPECT_TRUE(Logged("Brisko: No Ids Fetched. Please check the server"));
  // Gives a stray download time to reach the server before the list is checked for being empty.
  Settle();
  EXPECT_TRUE(Downloads().empty());
}

// Failed or refused exchanges leave the component off, each with its own log line.
TEST_F(CrossPromoTest, FailedExchangesLeaveItUninitialized) {
  struct Case {
    const char* what;
    std::string projects;
    int projectsStatus;
    std::string links;
    // How many exchanges the case may make: 1 means the links request must never be sent, 2 that
    // the failure lies in the links reply.
    size_t requests;
    const char* log;  // nullptr: no Brisko line
  } cases[] = {
      {"projects error status", "x", 500, "", 1, "Brisko: HTTP/1.1 500"},
      {"projects error word", "Invalid request: Signature mismatch", 200, "", 1, nullptr},
      {"no promo message", "No Promo Message Synced", 200, "", 1, nullptr},
      {"one line only", R"({"Data":[{"Id":1}]})", 200, "", 1, nullptr},
      {"links error word", ProjectsReply({1}), 200, "Sorry, failed", 2, "Brisko: Sorry, failed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a new world, so no component or state of the case before can answer for it.
    MakeWorld();
    Configure(server.url());
    engine::Log::ClearCaptured();
    // The cases share one server whose journal keeps growing, so the expected number is added to
    // what is already there.
    const size_t before = server.requests().size();
    server.Reply(kProjectsPath, c.projects, c.projectsStatus);
    server.Reply(kLinksPath, c.links);
    ads = world->CreateObject("Ads")->AddComponent<TolvarAds>();
    ads->Initialize();
    ASSERT_TRUE(PumpUntilRequests(before + c.requests));
    // The wait above ends when the last expected request arrives. These frames let its reply be
    // handled and give a request too many the time to show up in the next check.
    Frames(5);
    EXPECT_EQ(server.requests().size(), before + c.requests);
    EXPECT_FALSE(ads->isInitialized);
    bool brisko = false;
    // rfind with position 0 can only match at the start of the text, so this tests for the prefix.
    for (const auto& l : engine::Log::Captured()) brisko |= l.text.rfind("Brisko: ", 0) == 0;
    if (c.log) {
      EXPECT_TRUE(Logged(c.log));
    } else {
      EXPECT_FALSE(brisko);
    }
  }
}

TEST_F(CrossPromoTest, NoProjectIdSendsNothing) {
  // ProjectID hands out the shared value itself, so it has to be set before Initialize reads it.
  // With -1 the component logs its line and stops before the first exchange.
  SharedUtils::ProjectID() = -1;
  ads = world->CreateObject("Ads")->AddComponent<TolvarAds>();
  ads->Initialize();
  Frames(10);
  EXPECT_TRUE(server.requests().empty());
  EXPECT_TRUE(Logged("Brisko: Project Id Not Created. Sync Project First"));
}

TEST(CrossPromoReplies, ProjectsReplyReadsIdsUnderEitherName) {
  using TolvarInteractive::TolvarAds::ProjectsReplyKind;
  using TolvarInteractive::TolvarAds::ReadProjectsReply;
  // The reply is two lines of JSON, and the ids are read from the first.
  auto read = ReadProjectsReply("{\"Data\":[{\"Id\":12},{\"Id\":34}]}\n{\"Data\":[]}");
  EXPECT_EQ(read.kind, ProjectsReplyKind::Read);
  EXPECT_EQ(read.reply.projects, (std::vector<int32_t>{12, 34}));
  // One id that is not a number makes the whole reply unreadable; the entry is not just skipped.
  EXPECT_EQ(ReadProjectsReply("{\"Data\":[{\"Id\":\"x\"}]}\n{\"Data\":[]}").kind, ProjectsReplyKind::Unreadable);
  EXPECT_EQ(ReadProjectsReply("").kind, ProjectsReplyKind::Unreadable);
  // The fixed sentence in place of the second line decides the result, even though the first line
  // is valid.
  EXPECT_EQ(ReadProjectsReply("{\"Data\":[]}\nNo Promo Message Synced").kind, ProjectsReplyKind::NoPromoMessage);
}

}  // namespace

namespace {

TEST(PromoText, IsBoundedAndCutAtAWord) {
  using TolvarInteractive::TolvarAds::BoundPromoText;
  // The bound is 300 characters. In "cut inside a word", 298 letters and " bcd" make 302; the
  // first 300 end in " b", so the cut goes back before the space and leaves 298. A text without
  // any space has no such place and is cut at 300 exactly.
  struct Case {
    const char* name;
    std::string in, out;
  } cases[] = {
      {"short", "Play now!", "Play now!"},
      {"exactly the bound", std::string(300, 'a'), std::string(300, 'a')},
      {"cut inside a word", std::string(298, 'a') + " bcd", std::string(298, 'a')},
      {"cut right before a space", std::string(300, 'a') + " more", std::string(300, 'a')},
      {"one long word", std::string(1000, 'x'), std::string(300, 'x')},
      {"spaces before the cut go too", std::string(290, 'a') + "     " + std::string(20, 'b'), std::string(290, 'a')},
      // Two bytes a character: 300 characters are 600 bytes, and no character is split.
      {"multi-byte characters", [] {
         std::string s;
         for (int i = 0; i < 400; ++i) s += "\xC3\xA9";
         return s;
       }(), [] {
         std::string s;
         for (int i = 0; i < 300; ++i) s += "\xC3\xA9";
         return s;
       }()},
  };
  for (const Case& c : cases) EXPECT_EQ(BoundPromoText(c.in), c.out) << c.name;
}

// The catalogue keeps only the bounded text of a 200 KB message (a reply under its own bound).
TEST_F(CrossPromoTest, APromotionalTextOfTheServerIsKeptBounded) {
  std::string huge;
  while (huge.size() < 200 * 1024) huge += "Bounce higher than ever ";
  // The replies are set by hand here, since the long message has to go into the projects reply.
  server.Reply(kProjectsPath, ProjectsReply({5}, {{5, huge}}));
  server.Reply(kLinksPath, LinksReply({{5, AdTypes::ICON, "5/icon.png"}}));
  Serve("5/icon.png", Png());
  ASSERT_TRUE(Start());
  ASSERT_EQ(ads->adData.size(), 1u);
  ASSERT_TRUE(ads->adData[0].promoMessage);
  const std::string& kept = ads->adData[0].promoMessage->front();
  // The sentence is 24 characters long, so twelve copies make 288 and the 300th character falls
  // inside "higher". The cut goes back to the end of "Bounce", which leaves 294. The text is plain
  // ASCII, so bytes and characters agree.
  EXPECT_LE(kept.size(), 300u);
  EXPECT_GT(kept.size(), 270u);
  // The kept text must be an unchanged beginning of the message, with nothing added such as an
  // ellipsis.
  EXPECT_EQ(huge.compare(0, kept.size(), kept), 0);
  EXPECT_NE(kept.back(), ' ');
  EXPECT_EQ(huge[kept.size()], ' ') << "cut at a word";
}

}  // namespace
