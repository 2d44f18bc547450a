#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/CannedServerFixture.h"
#include "core/LUDSettings.h"
#include "core/SignedRequest.h"

using TolvarInteractive::Ludora::Settings::LUDSettings;
using TolvarInteractive::Shared::SignedRequest;
using Fields = std::vector<std::pair<std::string, std::string>>;

namespace {

constexpr const char* kOwner = "signed-request-owner-0123456789abcdefgh";

class SignedRequestTest : public testing_support::ServerWorldTest {
 protected:
  void UseBase(const std::string& base) { LUDSettings::Instance().ServerBaseURL = base; }
};

// The form reaches the settings' server at base + path, its fields in the order given and
// the signature where the caller put it.
TEST_F(SignedRequestTest, PostsTheFieldsInOrderToTheSettingsServer) {
  UseBase(server.url() + "/");
  server.Reply("/lud/x.php", "ok");
  auto request = SignedRequest("Caller", "/lud/x.php")
                     .Field("ProjectId", "7")
                     .Signature(kOwner)
                     .Field("Platform", "Google")
                     .Post();
  ASSERT_TRUE(request);
  EXPECT_EQ(request->url(), server.url() + "/lud/x.php");
  ASSERT_TRUE(PumpUntilRequests(1));
  const auto seen = server.requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].path, "/lud/x.php");
  EXPECT_EQ(seen[0].fields, (Fields{{"ProjectId", "7"},
                                    {"Signature", testing_support::CannedServer::SignatureAsJournaled(kOwner)},
                                    {"Platform", "Google"}}));
  EXPECT_TRUE(Errors().empty());
}

// An address that may not carry the signature is refused before anything is sent, with one
// error line naming the caller and the address.
TEST_F(SignedRequestTest, RefusesAddressesThatMayNotCarryTheSignature) {
  for (const char* base : {"http://products.example.com", "http://127.0.0.1@products.example.com", "ftp://127.0.0.1"}) {
    SCOPED_TRACE(base);
    engine::Log::ClearCaptured();
    UseBase(base);
    SignedRequest form("Caller", "/lud/x.php");
    form.Signature(kOwner);
    EXPECT_FALSE(form.Post());
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0], "Caller: not sending the project signature to " + std::string(base) +
                               "/lud/x.php (only https, or http to the loopback host)");
  }
  Frames(2);
  EXPECT_TRUE(server.requests().empty());
}

}  // namespace
