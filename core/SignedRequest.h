// The one way the game posts a form to the product server.
//
//   auto request = SignedRequest("LUD_Initializer", "/lud/fetchproject.php")
//                      .Field("ProjectId", "7").Signature(owner).Field("Platform", "Google").Post();
//   if (!request) co_return;  // refused: the address may not carry the signature
//
// The address is the project settings' server base URL followed by the path; the fields go
// in the order they were added. The owner's signature is in every form, so the form is sent
// only to https addresses or to http on the loopback host; any other address is refused once
// here, with one error line naming the caller (logged whatever the logging switch says, or a
// designer's typo would silently stop every exchange).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "web/WebRequest.h"

namespace TolvarInteractive::Shared {

class SignedRequest {
 public:
  // `caller` names the sender in the refusal line.
  SignedRequest(std::string caller, std::string_view path);

  SignedRequest& Field(std::string name, std::string value);
  // The "Signature" field, at this place in the form; `value` is the caller's settings' own.
  SignedRequest& Signature(std::string value);

  const std::string& url() const { return url_; }
  const std::vector<web::FormField>& fields() const { return fields_; }

  // Whether the address may carry the signature; logs the refusal when not.
  bool MaySend() const;
  // The started form post, or null when MaySend() refuses the address.
  std::shared_ptr<web::WebRequest> Post();

 private:
  std::string caller_;
  std::string url_;
  std::vector<web::FormField> fields_;
};

}  // namespace TolvarInteractive::Shared
