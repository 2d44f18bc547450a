// The suite's games never reach the shipped server address (another program may hold it):
// before any test runs, every load of the shipped settings gets a loopback port this process
// holds and that refuses at once. Tests that need a server start their own.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "RefusingPort.h"
#include "core/LUDSettings.h"
#include "engine/WorldFixture.h"

namespace {

using TolvarInteractive::Ludora::Settings::LUDSettings;

int gSuiteRefusingPort = 0;

class SuiteServer : public testing::Environment {
 public:
  void SetUp() override {
    gSuiteRefusingPort = refusing_port::Hold();
    ASSERT_NE(gSuiteRefusingPort, 0) << "no loopback socket for the suite's server address";
    // Settings a test writes itself keep the server they name.
    LUDSettings::SetServerOverride("http://127.0.0.1:" + std::to_string(gSuiteRefusingPort), LUDSettings{}.ServerBaseURL);
  }
};

[[maybe_unused]] testing::Environment* const gSuiteServer = testing::AddGlobalTestEnvironment(new SuiteServer);

using SuiteServerTest = testing_support::WorldTest;

TEST_F(SuiteServerTest, EveryLoadOfTheShippedSettingsPointsAtAPortThatRefusesAtOnce) {
  const std::string expected = "http://127.0.0.1:" + std::to_string(gSuiteRefusingPort);
  EXPECT_EQ(LUDSettings::GetServerBaseURL(), expected);
  EXPECT_EQ(LUDSettings::GetProbeURL(), expected + "/probe");
  MakeWorld();  // a new process: the settings load again
  EXPECT_EQ(LUDSettings::GetServerBaseURL(), expected);

  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<uint16_t>(gSuiteRefusingPort));
  const int rc = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  const int err = errno;
  ::close(fd);
  EXPECT_EQ(rc, -1);
  EXPECT_EQ(err, ECONNREFUSED);
}

}  // namespace
