/*
 * Gathers the form fields in a chain of calls and checks the address before anything is posted. An
 * object serves for one post, since posting gives its fields away.
 */
#include "core/SignedRequest.h"

#include "core/LUDSettings.h"
#include "core/ServerUrl.h"
#include "core/SharedUtils.h"
#include "engine/Log.h"

namespace TolvarInteractive::Shared {

// The full address is fixed here; a later change of the base URL does not reach this request.
SignedRequest::SignedRequest(std::string caller, std::string_view path)
    : caller_(std::move(caller)),
      url_(JoinServerUrl(Ludora::Settings::LUDSettings::GetServerBaseURL(), path)) {}

SignedRequest& SignedRequest::Field(std::string name, std::string value) {
  fields_.push_back({std::move(name), std::move(value)});
  return *this;
}

SignedRequest& SignedRequest::Signature(std::string value) { return Field("Signature", std::move(value)); }

bool SignedRequest::MaySend() const {
  if (MayCarrySignature(url_)) return true;
  engine::Log::Error(SharedUtils::Redact(caller_ + ": not sending the project signature to " + url_ +
                                         " (only https, or http to the loopback host)"));
  return false;
}

std::shared_ptr<web::WebRequest> SignedRequest::Post() {
  if (!MaySend()) return nullptr;
  // The fields are moved into the request, so fields() no longer describes the form afterwards.
  return web::WebRequest::Post(url_, std::move(fields_));
}

}  // namespace TolvarInteractive::Shared
