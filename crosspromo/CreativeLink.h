// The checks a creative link from the product server passes before it names a file in the
// persistent data folder or a download address.
//
// A link is accepted only when it is relative, at most 255 bytes, has no empty, "." or
// ".." element, and holds no NUL or other control character, no backslash and no '%' (a
// link that would read differently once decoded is not one of ours). Its file must also
// resolve inside the data folder once links on the way are followed, so a symbolic link
// planted in the folder cannot lead a download out of it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace TolvarInteractive::TolvarAds {

inline constexpr size_t kMaxCreativeLinkBytes = 255;

// Why the link is refused, or the empty text when its form is safe.
std::string CheckCreativeLink(std::string_view link);

// `dataFolder`/`link` when the link's form is safe and the path resolves inside the folder
// (as things stand on disk now); nothing otherwise, with the reason in `why`.
std::optional<std::string> CreativeLocalPath(const std::string& dataFolder, std::string_view link,
                                             std::string* why = nullptr);

// The creative's address: `base` + "/tolvarads/ads/" + the link, each of its elements
// percent-encoded except the unreserved characters. The link must have passed the check.
std::string CreativeDownloadUrl(std::string_view base, std::string_view link);

}  // namespace TolvarInteractive::TolvarAds
