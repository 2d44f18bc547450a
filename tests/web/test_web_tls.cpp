/*
 * An HTTPS server with a certificate made in memory shows that a request to an untrusted server
 * fails before its handler is reached. The test builds on the plain world fixture, so it starts,
 * pumps and stops everything itself.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <memory>
#include <string>
#include <thread>

#include "web/WebFixture.h"

using web::Result;
using web::WebRequest;

namespace {

// A certificate for 127.0.0.1 signed by itself: valid in form, trusted by nobody.
struct SelfSigned {
  // Signing comes last because the signature covers all the fields set before it.
  SelfSigned() {
    key = EVP_EC_gen("P-256");
    cert = X509_new();
    // The field counts from zero, so 2 stands for X.509 version 3.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Valid from an hour ago to an hour ahead, so the dates give no reason for refusal.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    // Points into the certificate, which keeps ownership; it must not be freed here.
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(cert, name);
    X509_sign(cert, key, EVP_sha256());
  }
  ~SelfSigned() {
    X509_free(cert);
    EVP_PKEY_free(key);
  }
  EVP_PKEY* key = nullptr;
  X509* cert = nullptr;
};

class WebTlsTest : public testing_support::WorldTest {};

TEST_F(WebTlsTest, UntrustedCertificateIsAConnectionError) {
  SelfSigned identity;
  ASSERT_NE(identity.cert, nullptr);
  httplib::SSLServer server(identity.cert, identity.key);
  ASSERT_TRUE(server.is_valid());
  bool served = false;
  server.Get("/secret", [&](const httplib::Request&, httplib::Response& res) {
    served = true;
    res.set_content("secret", "text/plain");
  });
  int port = server.bind_to_any_port("127.0.0.1");
  std::thread thread([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::yield();

  auto r = WebRequest::Get("https://127.0.0.1:" + std::to_string(port) + "/secret");
  auto& web = world->GetOrAddSystem<web::WebSystem>();
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!r->isDone() && std::chrono::steady_clock::now() < deadline) {
    Frame();
    web.WaitForActivity(20);
  }
  EXPECT_EQ(r->result(), Result::ConnectionError);
  EXPECT_NE(r->error().find("certificate"), std::string::npos) << r->error();
  EXPECT_EQ(r->text(), "");
  // The client's connections close first, then the server stops. Joining the thread before reading
  // the flag makes that read free of a race.
  world.reset();
  server.stop();
  thread.join();
  EXPECT_FALSE(served);
}

}  // namespace
