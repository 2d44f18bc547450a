/*
 * Serves the dashboard under /admin/: RegisterAdmin binds the routes to one shared Admin object,
 * which keeps its state in the database, so sessions and failed sign-ins outlive a request. Login
 * trades a user and password for a session cookie and a row holding that token's digest and a CSRF
 * token. Session finds the row again on later requests, and Data hands its CSRF token to the
 * page's script. Changes made after sign-in pass through Edit, which checks session, then token,
 * then runs the route's own callback, and raises the project's revision only when the callback
 * refuses nothing.
 */
#include "Admin.h"

#include "AdminPage.h"
#include "Analytics.h"
#include "Names.h"
#include "Password.h"
#include "SendableText.h"
#include "RequestLog.h"
#include "storage/Database.h"

#include <httplib.h>
#include <nlohmann/json.hpp>
#include <openssl/crypto.h>

#include <cctype>
#include <charconv>
#include <ctime>
#include <fstream>
#include <stdexcept>

namespace productserver {

namespace {

using Json = nlohmann::ordered_json;
constexpr const char* kHtml = "text/html; charset=utf-8";
// Eight hours, 28800 seconds. Login uses it both for the cookie's Max-Age and for the row's
// expires_at, so browser and database drop the session together.
constexpr long long kSessionSeconds = 8 * 3600;
// The same three words stand in the select that kDashboardScript builds; a type added in one place
// must be added in the other.
constexpr const char* kPlacementTypes[] = {"Network", "CrossPromo", "Both"};

long long Now() { return static_cast<long long>(std::time(nullptr)); }

// Finds one cookie in the request's header, or returns empty. In "a=1; admin_session=xyz" the
// first part is "a=1"; the second starts with a space, which is cut off before the name is
// compared.
std::string Cookie(const httplib::Request& req, const std::string& name) {
  const std::string all = req.get_header_value("Cookie");
  std::size_t pos = 0;
  while (pos < all.size()) {
    // The last cookie has no ';' after it: find then gives npos, and min turns that into the end
    // of the text.
    const std::size_t end = std::min(all.find(';', pos), all.size());
    std::string part = all.substr(pos, end - pos);
    pos = end + 1;
    const auto b = part.find_first_not_of(' ');
    if (b == std::string::npos) continue;
    part = part.substr(b);
    // The "=" belongs to the comparison, so a longer cookie name that merely starts with this one
    // does not match.
    if (part.rfind(name + "=", 0) == 0) return part.substr(name.size() + 1);
  }
  return {};
}

std::string Param(const httplib::Request& req, const char* name) {
  return req.has_param(name) ? req.get_param_value(name) : std::string();
}

// Two empty texts do not match. Without that rule a request lacking both the form field and the
// cookie would pass the CSRF check in Login.
bool SameSecret(const std::string& a, const std::string& b) {
  return !a.empty() && a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

// Accepts the text only when the whole of it is one number: "12" passes, while "12x", " 12" and an
// empty text fail, as does a value too large for long long.
bool ParseLong(const std::string& text, long long& out) {
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return !text.empty() && ec == std::errc() && p == text.data() + text.size();
}

// Fills the first occurrence of `key` in its own copy of the page; a page without the key comes
// back unchanged.
std::string Replace(std::string page, const std::string& key, const std::string& value) {
  const auto at = page.find(key);
  if (at != std::string::npos) page.replace(at, key.size(), value);
  return page;
}

// Only letters, digits and a few marks reach the page unescaped.
std::string EscapeHtml(const std::string& text) {
  std::string out;
  // Each input character is looked at once, so the '&' of an added entity is not escaped again:
  // "<b>" becomes "&lt;b&gt;".
  for (char c : text) {
    switch (c) {
    case '<': out += "&lt;"; break;
    case '>': out += "&gt;"; break;
    case '&': out += "&amp;"; break;
    case '"': out += "&quot;"; break;
    case '\'': out += "&#39;"; break;
    default: out.push_back(c);
    }
  }
  return out;
}

// The server itself speaks plain HTTP on loopback; behind a front that ends TLS (and says so),
// the cookies are kept to HTTPS.
bool ReachedOverHttps(const httplib::Request& req) {
  std::string proto = req.get_header_value("X-Forwarded-Proto");
  for (char& c : proto) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return proto == "https";
}

// Path keeps the cookie to the dashboard, and HttpOnly hides it from scripts, which is why the
// page gets its CSRF token from data.json instead. A maxAge of 0 makes the browser drop the
// cookie.
void Cookie(const httplib::Request& req, httplib::Response& res, const std::string& name, const std::string& value,
            long long maxAge) {
  res.set_header("Set-Cookie", name + "=" + value + "; Path=/admin/; HttpOnly; SameSite=Strict; Max-Age=" +
                                   std::to_string(maxAge) + (ReachedOverHttps(req) ? "; Secure" : ""));
}

void NoStore(httplib::Response& res) {
  res.set_header("Cache-Control", "no-store");
  res.set_header("X-Frame-Options", "DENY");
  // default-src 'self' also stops inline scripts and styles, so the pages load theirs from
  // /admin/dashboard.js and /admin/style.css.
  res.set_header("Content-Security-Policy", "default-src 'self'; frame-ancestors 'none'");
}

// Holds the configuration and a way to reach the database, and nothing that changes between
// requests. One object can therefore serve all the routes.
class Admin {
public:
  Admin(AdminConfig config, std::function<Database&()> db) : config_(std::move(config)), db_(std::move(db)) {}

  // Each showing makes a new token and puts it both in the cookie and in the form; Login later
  // requires the two to agree. The cookie lasts an hour, so a form left open longer is refused.
  void LoginPage(const httplib::Request& req, httplib::Response& res, int status, const std::string& message) {
    const std::string csrf = RandomHex(24);
    Cookie(req, res, "admin_login", csrf, 3600);
    NoStore(res);
    res.status = status;
    // The token goes in before the message, so a message that happened to contain {{CSRF}} would
    // not be filled in.
    res.set_content(Replace(Replace(kLoginPage, "{{CSRF}}", csrf), "{{MESSAGE}}", EscapeHtml(message)), kHtml);
  }

  // The session's CSRF token, or empty when the request has no live session.
  std::string Session(const httplib::Request& req) {
    const std::string token = Cookie(req, "admin_session");
    // Login's tokens are 32 random bytes written as 64 hex digits; a text of another length cannot
    // be one and costs no query.
    if (token.size() != 64) return {};
    auto q = db_().Prepare("SELECT csrf FROM admin_sessions WHERE token_hash = ?1 AND expires_at > ?2");
    q.Bind(1, Sha256Hex(token)).Bind(2, static_cast<std::int64_t>(Now()));
    return q.Step() ? q.Text(0) : std::string();
  }

  // A configured project wins. Otherwise it is the lowest host_id in promotions, then the lowest
  // project id, then -1: MIN over an empty table is NULL, which COALESCE skips.
  long long Project() {
    if (config_.project >= 0) return config_.project;
    auto q = db_().Prepare("SELECT COALESCE((SELECT MIN(host_id) FROM promotions), (SELECT MIN(id) FROM projects), -1)");
    return q.Step() ? q.Int(0) : -1;
  }

  void Login(const httplib::Request& req, httplib::Response& res) {
    // The form's token must equal the cookie set by LoginPage. This comes before the counting, so
    // a form posted without them adds no failure.
    if (!SameSecret(Param(req, "csrf"), Cookie(req, "admin_login"))) {
      res.status = 403;
      res.set_content("Forbidden: the form's CSRF token does not match", "text/plain; charset=utf-8");
      return;
    }
    Database& db = db_();
    auto recentFailures = [&] {
      auto recent = db.Prepare("SELECT COUNT(*) FROM admin_login_failures WHERE at > ?1");
      recent.Bind(1, static_cast<std::int64_t>(Now() - kLoginWindowSeconds));
      return recent.Step() ? recent.Int(0) : 0;
    };
    // LoginPage sets status 429 and also a fresh CSRF pair, so the visitor can retry from the page
    // shown.
    auto slowed = [&] {
      res.set_header("Retry-After", std::to_string(kLoginWindowSeconds));
      LoginPage(req, res, 429, "Too many failed sign-ins: wait a minute and try again.");
    };
    // Past the bound nothing is written, so a flood of sign-ins does not grow the table.
    if (recentFailures() >= kLoginFailuresBeforeSlowing) return slowed();
    // Counted as a failure until the password proves right: of sign-ins sent side by side, each
    // sees the claims made before its own, so no more than the bound reach the slow check.
    const std::string attempt = RandomHex(16);
    // Failures older than the window count no more; the table stays small.
    db.Prepare("DELETE FROM admin_login_failures WHERE at <= ?1")
        .Bind(1, static_cast<std::int64_t>(Now() - kLoginWindowSeconds))
        .Run();
    db.Prepare("INSERT INTO admin_login_failures (at, attempt) VALUES (?1, ?2)")
        .Bind(1, static_cast<std::int64_t>(Now()))
        .Bind(2, attempt)
        .Run();
    // Deletes by the random attempt id, so a sign-in withdraws only its own claim and leaves the
    // failures of others counted.
    auto release = [&] { db.Prepare("DELETE FROM admin_login_failures WHERE attempt = ?1").Bind(1, attempt).Run(); };
    // The count now includes this request's own row, hence > here and >= above. With four failures
    // on record, two sign-ins at once may both pass the first check and insert a fifth and a sixth
    // row; one that counts six withdraws its claim and is slowed.
    if (recentFailures() > kLoginFailuresBeforeSlowing) {
      release();
      return slowed();
    }
    // The password is hashed even for an unknown user, so the time taken does not tell users apart.
    const bool passwordOk = VerifyPassword(Param(req, "password"), config_.passwordHash);
    // On this path the claim is not released: the row inserted above stays and is the recorded
    // failure. The same message serves a wrong user and a wrong password.
    if (!passwordOk || !SameSecret(Param(req, "user"), config_.user)) {
      LoginPage(req, res, 401, "Wrong user or password.");
      return;
    }
    release();
    const std::string token = RandomHex(32), csrf = RandomHex(32);
    // Session accepts only expires_at > now, so the rows removed here are exactly those it already
    // ignores.
    db.Prepare("DELETE FROM admin_sessions WHERE expires_at <= ?1").Bind(1, static_cast<std::int64_t>(Now())).Run();
    db.Prepare("INSERT INTO admin_sessions (token_hash, csrf, expires_at) VALUES (?1, ?2, ?3)")
        .Bind(1, Sha256Hex(token))
        .Bind(2, csrf)
        .Bind(3, static_cast<std::int64_t>(Now() + kSessionSeconds))
        .Run();
    Cookie(req, res, "admin_session", token, kSessionSeconds);
    // 303 makes the browser fetch the dashboard with GET, so reloading it does not post the
    // password again.
    res.set_redirect("/admin/", 303);
  }

  // Runs `edit` for a signed-in request whose form carries its session's CSRF token.
  void Edit(const httplib::Request& req, httplib::Response& res, const std::function<std::string(Database&, long long)>& edit) {
    const std::string csrf = Session(req);
    if (csrf.empty()) {
      res.status = 401;
      res.set_content("Sign in first", "text/plain; charset=utf-8");
      return;
    }
    if (!SameSecret(Param(req, "csrf"), csrf)) {
      res.status = 403;
      res.set_content("Forbidden: the form's CSRF token does not match", "text/plain; charset=utf-8");
      return;
    }
    Database& db = db_();
    const long long project = Project();
    const std::string refused = edit(db, project);
    if (!refused.empty()) {
      res.status = 400;
      res.set_content(refused, "text/plain; charset=utf-8");
      return;
    }
    // Every instance's caches see the edit at their next check.
    db.Prepare("UPDATE projects SET revision = revision + 1 WHERE id = ?1").Bind(1, static_cast<std::int64_t>(project)).Run();
    res.set_redirect("/admin/", 303);
  }

  // Builds what kDashboardScript reads, so the key names here and there must agree. The CSRF token
  // travels along for the forms.
  Json Data(const std::string& csrf) {
    Database& db = db_();
    const long long project = Project();
    const auto id = static_cast<std::int64_t>(project);
    Json out;
    out["Csrf"] = csrf;
    auto p = db.Prepare(
        "SELECT test_ads, show_ads, show_cross_promo, enable_log, campaign_type, campaign_override FROM projects "
        "WHERE id = ?1");
    p.Bind(1, id);
    // The id is set first, so a project without a row still yields a record, holding only Id.
    Json record = {{"Id", project}};
    if (p.Step())
      record.update({{"TestAds", p.Int(0) != 0}, {"ShowAds", p.Int(1) != 0}, {"ShowCrossPromo", p.Int(2) != 0},
                     {"EnableLog", p.Int(3) != 0}, {"CampaignType", p.Int(4)}, {"CampaignOverride", p.Int(5)}});
    out["Project"] = record;
    auto pl = db.Prepare(
        "SELECT platform, placement, placement_type, use FROM placements WHERE project_id = ?1 AND platform = 'Google' "
        "ORDER BY position");
    pl.Bind(1, id);
    out["Placements"] = Json::array();
    while (pl.Step())
      out["Placements"].push_back(
          {{"Platform", pl.Text(0)}, {"Placement", pl.Text(1)}, {"Type", pl.Text(2)}, {"Use", pl.Int(3) != 0}});
    auto t = db.Prepare("SELECT platform, ad_timer FROM banners WHERE project_id = ?1 ORDER BY rowid");
    t.Bind(1, id);
    out["Timers"] = Json::array();
    while (t.Step()) out["Timers"].push_back({{"Platform", t.Text(0)}, {"Seconds", t.Real(1)}});
    // The join goes from the shown project as host to the projects it promotes, and the texts
    // listed belong to those.
    auto pr = db.Prepare(
        "SELECT t.project_id, t.position, t.message FROM promo_texts t JOIN promotions p ON p.promoted_id = t.project_id "
        "WHERE p.host_id = ?1 ORDER BY p.position, t.position");
    pr.Bind(1, id);
    out["Promotions"] = Json::array();
    while (pr.Step()) out["Promotions"].push_back({{"Project", pr.Int(0)}, {"Position", pr.Int(1)}, {"Message", pr.Text(2)}});
    // AnalyticsSummary gives JSON as text; parsing it nests it as an object instead of a quoted
    // string.
    out["Summary"] = Json::parse(AnalyticsSummary(db, project));
    return out;
  }

  AdminConfig config_;
  // Called anew in each method instead of being kept as one connection, because each thread has
  // its own.
  std::function<Database&()> db_;
};

} // namespace

// Splits at the first colon, so the user name cannot contain one. Only the scheme's prefix is
// checked here; VerifyPassword judges the rest at sign-in. The project keeps its default of -1.
AdminConfig ReadAdminCredentials(const std::string& file) {
  std::ifstream in(file);
  std::string line;
  if (!in || !std::getline(in, line)) throw std::runtime_error("cannot read the dashboard's credentials " + file);
  const auto colon = line.find(':');
  AdminConfig c;
  if (colon == std::string::npos || colon == 0) throw std::runtime_error("the credentials file holds no USER:HASH line");
  c.user = line.substr(0, colon);
  c.passwordHash = line.substr(colon + 1);
  if (c.passwordHash.rfind("pbkdf2-sha256$", 0) != 0)
    throw std::runtime_error("the credentials file holds no password hash (product-server hash-password makes one)");
  return c;
}

void RegisterAdmin(httplib::Server& http, AdminConfig config, std::function<Database&()> db) {
  // The handlers hold copies of this pointer, so the object lives as long as they do.
  auto admin = std::make_shared<Admin>(std::move(config), std::move(db));
  http.Get("/admin", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/admin/", 301); });
  // The style and the script need no session: the login page uses the style too, and neither holds
  // project data.
  http.Get("/admin/style.css", [](const httplib::Request&, httplib::Response& res) { res.set_content(kAdminStyle, "text/css"); });
  http.Get("/admin/dashboard.js", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(kDashboardScript, "text/javascript");
  });
  http.Get("/admin/", [admin](const httplib::Request& req, httplib::Response& res) {
    if (admin->Session(req).empty()) return admin->LoginPage(req, res, 200, "");
    NoStore(res);
    res.set_content(kDashboardPage, kHtml);
  });
  http.Get("/admin/data.json", [admin](const httplib::Request& req, httplib::Response& res) {
    const std::string csrf = admin->Session(req);
    NoStore(res);
    if (csrf.empty()) {
      res.status = 401;
      res.set_content(R"({"Error":"sign in first"})", "application/json");
      return;
    }
    res.set_content(admin->Data(csrf).dump(), "application/json");
  });
  http.Post("/admin/login", [admin](const httplib::Request& req, httplib::Response& res) { admin->Login(req, res); });
  // Going through Edit means another site cannot sign the user out without the CSRF token.
  // Deleting the row ends the session even for a copy of the cookie.
  http.Post("/admin/logout", [admin](const httplib::Request& req, httplib::Response& res) {
    admin->Edit(req, res, [&](Database& d, long long) {
      d.Prepare("DELETE FROM admin_sessions WHERE token_hash = ?1").Bind(1, Sha256Hex(Cookie(req, "admin_session"))).Run();
      Cookie(req, res, "admin_session", "", 0);
      return std::string();
    });
  });
  http.Post("/admin/project", [admin](const httplib::Request& req, httplib::Response& res) {
    admin->Edit(req, res, [&](Database& d, long long project) {
      long long type = 0, over = 0;
      if (!ParseLong(Param(req, "CampaignType"), type) || !ParseLong(Param(req, "CampaignOverride"), over) || type < 0 ||
          type > 100 || over < 0 || over > 100)
        return std::string("CampaignType and CampaignOverride are small whole numbers");
      // A browser leaves an unticked checkbox out of the form, so a missing field means off.
      auto flag = [&](const char* name) { return std::int64_t{Param(req, name) == "1"}; };
      d.Prepare("UPDATE projects SET test_ads = ?1, show_ads = ?2, show_cross_promo = ?3, enable_log = ?4, "
                "campaign_type = ?5, campaign_override = ?6 WHERE id = ?7")
          .Bind(1, flag("TestAds")).Bind(2, flag("ShowAds")).Bind(3, flag("ShowCrossPromo")).Bind(4, flag("EnableLog"))
          .Bind(5, static_cast<std::int64_t>(type)).Bind(6, static_cast<std::int64_t>(over))
          .Bind(7, static_cast<std::int64_t>(project))
          .Run();
      return std::string();
    });
  });
  http.Post("/admin/placement", [admin](const httplib::Request& req, httplib::Response& res) {
    admin->Edit(req, res, [&](Database& d, long long project) {
      const std::string platform = Param(req, "platform"), placement = Param(req, "placement"), type = Param(req, "type");
      bool knownType = false;
      for (const char* t : kPlacementTypes) knownType |= type == t;
      if (!IsOneOf(kPlatforms, platform) || !IsOneOf(kPlacementNames, placement) || !knownType)
        return std::string("Unknown platform, placement or placement type");
      d.Prepare("UPDATE placements SET placement_type = ?1, use = ?2 WHERE project_id = ?3 AND platform = ?4 AND placement = ?5")
          .Bind(1, type).Bind(2, std::int64_t{Param(req, "use") == "1"}).Bind(3, static_cast<std::int64_t>(project))
          .Bind(4, platform).Bind(5, placement)
          .Run();
      return std::string();
    });
  });
  http.Post("/admin/adtimer", [admin](const httplib::Request& req, httplib::Response& res) {
    admin->Edit(req, res, [&](Database& d, long long project) {
      const std::string platform = Param(req, "platform");
      double seconds = -1;
      try {
        std::size_t used = 0;
        const std::string text = Param(req, "seconds");
        seconds = std::stod(text, &used);
        // stod stops at the first character it cannot use: "30s" gives 30 with used at 2 of 3, and
        // is turned back into the refused -1.
        if (used != text.size()) seconds = -1;
      } catch (...) {
      }
      // Written as a negated range because stod also reads "nan", for which both comparisons are
      // false; the negation refuses it.
      if (!IsOneOf(kPlatforms, platform) || !(seconds >= 0 && seconds <= 3600))
        return std::string("The ad timer is a number of seconds from 0 to 3600 for a known platform");
      d.Prepare("UPDATE banners SET ad_timer = ?1 WHERE project_id = ?2 AND platform = ?3")
          .Bind(1, seconds).Bind(2, static_cast<std::int64_t>(project)).Bind(3, platform)
          .Run();
      return std::string();
    });
  });
  http.Post("/admin/promo", [admin](const httplib::Request& req, httplib::Response& res) {
    admin->Edit(req, res, [&](Database& d, long long project) {
      long long promoted = 0, position = 0;
      const std::string message = Param(req, "message");
      if (!ParseLong(Param(req, "project"), promoted) || !ParseLong(Param(req, "position"), position) ||
          message.empty() || message.size() > 1000)
        return std::string("A text belongs to a promoted project and a position, and holds 1 to 1000 characters");
      if (!IsSendableText(message))
        return std::string("A text is UTF-8 without control characters (a line feed is fine)");
      // The subquery limits the change to projects that the shown one promotes, whatever project
      // id the form names.
      d.Prepare("UPDATE promo_texts SET message = ?1 WHERE project_id = ?2 AND position = ?3 AND project_id IN "
                "(SELECT promoted_id FROM promotions WHERE host_id = ?4)")
          .Bind(1, message).Bind(2, static_cast<std::int64_t>(promoted)).Bind(3, static_cast<std::int64_t>(position))
          .Bind(4, static_cast<std::int64_t>(project))
          .Run();
      return std::string();
    });
  });
}

} // namespace productserver
