// Sign-ins to the admin dashboard, for its tests on either database.
#pragma once

#include "ServerProcess.h"
#include "admin/Admin.h"

#include <gtest/gtest.h>

#include <functional>
#include <latch>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace server_test {

// The value of a Set-Cookie header's cookie (the login page's CSRF token, a session's id).
inline std::string CookieValue(const std::string& setCookie) {
  const auto eq = setCookie.find('='), semi = setCookie.find(';');
  return eq == std::string::npos ? std::string() : setCookie.substr(eq + 1, semi - eq - 1);
}

// `guesses` wrong passwords for "maker" released at one moment, guess i through clientFor(i):
// the slow check must run for no more of them than the sign-in limit allows, the rest are 429.
inline void ExpectGuessesSideBySideBounded(int guesses,
                                           const std::function<std::unique_ptr<httplib::Client>(int)>& clientFor,
                                           const std::string& csrf) {
  std::vector<int> status(static_cast<std::size_t>(guesses), 0);
  std::latch go(guesses);
  std::vector<std::thread> guessers;
  for (int i = 0; i < guesses; ++i)
    guessers.emplace_back([&, i] {
      auto client = clientFor(i);
      go.arrive_and_wait();
      auto res = client->Post("/admin/login", httplib::Headers{{"Cookie", "admin_login=" + csrf}},
                              httplib::Params{{"csrf", csrf}, {"user", "maker"}, {"password", "guess" + std::to_string(i)}});
      status[static_cast<std::size_t>(i)] = res ? res->status : -1;
    });
  for (auto& t : guessers) t.join();
  int checked = 0, slowed = 0;
  for (int s : status) {
    checked += s == 401;
    slowed += s == 429;
  }
  EXPECT_LE(checked, productserver::kLoginFailuresBeforeSlowing) << testing::PrintToString(status);
  EXPECT_EQ(checked + slowed, guesses) << testing::PrintToString(status);
}

} // namespace server_test
