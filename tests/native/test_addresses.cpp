// The address opener's rule and the share sheet's and review prompt's results.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/WorldFixture.h"
#include "native/Addresses.h"
#include "native/Share.h"

namespace {

// One address and whether the opener must accept it; name becomes the test's name, so it may hold
// only letters, digits and underscores.
struct AddressCase {
  const char* name;
  std::string address;
  bool opens;
};
void PrintTo(const AddressCase& c, std::ostream* os) { *os << c.name; }

class AddressTest : public testing_support::WorldTest, public ::testing::WithParamInterface<AddressCase> {};

TEST_P(AddressTest, OnlyWebAndStoreAddressesWithoutBreaksAreHandedOn) {
  std::vector<std::string> opened;
  // Catches the addresses that would be handed on, so the test can compare them and no browser is
  // started.
  native::Addresses::Intercept([&](const std::string& a) { opened.push_back(a); });
  EXPECT_EQ(native::Addresses::IsAllowed(GetParam().address), GetParam().opens);
  // The check and the opener must agree for each address, so a caller may ask IsAllowed first and
  // rely on the answer.
  EXPECT_EQ(native::Addresses::Open(GetParam().address), GetParam().opens);
  if (GetParam().opens) {
    EXPECT_EQ(opened, std::vector<std::string>{GetParam().address});
  } else {
    EXPECT_TRUE(opened.empty());
    // IsAllowed and Open have both seen the address by now, and together they leave a single
    // warning.
    EXPECT_EQ(Lines(engine::LogLevel::Warning).size(), 1u);
  }
}

// The scheme is compared without regard to case, and a market address needs something after the
// slashes. Spaces and control characters are refused wherever they stand. The Nul case gives its
// length, 20 characters plus the zero and the x, because a string built without it would end at
// the zero and be an accepted address.
INSTANTIATE_TEST_SUITE_P(
    Addresses, AddressTest,
    ::testing::Values(AddressCase{"Https", "https://example.com/game?id=7", true},
                      AddressCase{"Http", "http://127.0.0.1:8080/privacy", true},
                      AddressCase{"Market", "market://details?id=local.trooper", true},
                      AddressCase{"UpperCaseScheme", "HTTPS://example.com/", true},
                      AddressCase{"MixedCaseMarket", "Market://details?id=x", true},
                      AddressCase{"File", "file:///etc/passwd", false},
                      AddressCase{"Javascript", "javascript:alert(1)", false},
                      AddressCase{"NoScheme", "example.com/game", false},
                      AddressCase{"SchemeOnlyMarket", "market://", false},
                      AddressCase{"Empty", "", false},
                      AddressCase{"Newline", "https://example.com/\n--help", false},
                      AddressCase{"Nul", std::string("https://example.com/\0x", 22), false},
                      AddressCase{"Space", "https://example.com/ -x", false},
                      AddressCase{"Delete", "https://example.com/\x7f", false},
                      AddressCase{"OptionLike", "-https://example.com", false}),
    [](const auto& info) { return std::string(info.param.name); });

class ShareTest : public testing_support::WorldTest {};

TEST_F(ShareTest, ADesktopCopiesTheTextAndSaysSoOnALaterFrameAndTheReviewPromptOpensTheRatingAddress) {
  ASSERT_TRUE(native::Share::IsDesktop());
  std::vector<native::ShareResult> results;
  native::Share::Text("Trooper\n Get this game now", [&](native::ShareResult r) { results.push_back(r); });
  // The callback must not run inside the call itself. It comes with the next frame, and the second
  // frame below shows that it comes only once.
  EXPECT_TRUE(results.empty());
  EXPECT_EQ(native::Share::ClipboardText(), "Trooper\n Get this game now");
  Frame();
  // No share sheet ran, so the answer is not a share.
  EXPECT_EQ(results, std::vector<native::ShareResult>{native::ShareResult::Copied});
  Frame();
  EXPECT_EQ(results.size(), 1u);

  std::vector<std::string> opened;
  native::Addresses::Intercept([&](const std::string& a) { opened.push_back(a); });
  EXPECT_TRUE(native::Share::RequestReview("market://details?id=local.trooper"));
  // The review prompt follows the same address rule: a file address is refused, reported as false
  // and not handed on.
  EXPECT_FALSE(native::Share::RequestReview("file:///not/a/store"));
  EXPECT_EQ(opened, std::vector<std::string>{"market://details?id=local.trooper"});
}

}  // namespace
