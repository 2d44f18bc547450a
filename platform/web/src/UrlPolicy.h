// Which addresses a request may fetch: https anywhere, http only to a loopback host.
// Checked for the first address and for every redirect target before curl sees it, so a
// refused address costs no name look-up and no connection.
#pragma once

#include <string>
#include <string_view>

namespace web {

// Empty when `url` may be fetched, else the reason it may not.
std::string CheckAddress(const std::string& url);
// "scheme://host:port" of an address, lower case, the port spelled out even when it is
// the scheme's own; empty when the address does not parse.
std::string OriginOf(const std::string& url);
// 127.0.0.0/8, ::1 (bracketed as in an address) and "localhost".
bool IsLoopbackHost(std::string_view host);

}  // namespace web
