/*
 * Checks which addresses may carry a request signature and how a base address and a path are
 * joined. The first rule runs as a table of cases through one parameterized test; the join is
 * checked directly.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "core/ServerUrl.h"

using TolvarInteractive::Shared::JoinServerUrl;
using TolvarInteractive::Shared::MayCarrySignature;

namespace {

struct UrlCase {
  const char* url;
  bool allowed;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of UrlCase.
void PrintTo(const UrlCase& c, std::ostream* os) { *os << c.url; }

class SignatureUrlTest : public testing::TestWithParam<UrlCase> {};

TEST_P(SignatureUrlTest, OnlyHttpsOrLoopbackHttp) { EXPECT_EQ(MayCarrySignature(GetParam().url), GetParam().allowed); }

// Plain http passes only when the real host is loopback: text before an @ is user info, and a
// loopback name in a query or at the start of a longer host does not count. Tests are named by
// index, since addresses hold characters that a test name may not.
INSTANTIATE_TEST_SUITE_P(
    Urls, SignatureUrlTest,
    testing::Values(UrlCase{"https://products.example.com/lud/fetchproject.php", true},
                    UrlCase{"HTTPS://products.example.com", true}, UrlCase{"http://127.0.0.1:41000/x", true},
                    UrlCase{"http://localhost/x", true}, UrlCase{"http://[::1]:99/x", true},
                    UrlCase{"http://LOCALHOST", true}, UrlCase{"http://products.example.com/x", false},
                    UrlCase{"http://127.0.0.1.example.com/x", false},
                    UrlCase{"http://127.0.0.1@products.example.com/x", false},
                    UrlCase{"http://localhost:80@products.example.com", false},
                    UrlCase{"http://products.example.com?h=127.0.0.1", false}, UrlCase{"https://", false},
                    UrlCase{"ftp://127.0.0.1/x", false}, UrlCase{"127.0.0.1/x", false}, UrlCase{"", false}),
    [](const testing::TestParamInfo<UrlCase>& i) { return "Case" + std::to_string(i.index); });

TEST(ServerUrl, JoinsWithOneSlash) {
  EXPECT_EQ(JoinServerUrl("http://127.0.0.1:1", "/lud/a.php"), "http://127.0.0.1:1/lud/a.php");
  EXPECT_EQ(JoinServerUrl("http://127.0.0.1:1//", "/lud/a.php"), "http://127.0.0.1:1/lud/a.php");
  EXPECT_EQ(JoinServerUrl("http://127.0.0.1:1", "probe"), "http://127.0.0.1:1/probe");
}

}  // namespace
