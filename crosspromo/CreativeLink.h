// The checks a creative link from the product server passes before it names a file in the
// persistent data folder or a download address.
//
// A link is accepted only when it is relative, at most 255 bytes, has no empty, "." or
// ".." element, and holds no NUL or other control character, no backslash and no '%' (a
// link that would read differently once decoded is not one of ours). A creative belongs to
// one promoted project and lives in that project's numbered folder only: the first element
// is the project's id in decimal and a file name follows. No element may be one of the
// names the game keeps its own files under (the save file, preferences, records,
// reminders, the analytics journal, and their backups and temporaries). Its file must also
// resolve inside the project's folder once links on the way are followed, so a symbolic
// link planted in the data folder cannot lead a download out of it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace TolvarInteractive::TolvarAds {

inline constexpr size_t kMaxCreativeLinkBytes = 255;

// The names of the game's own files in the data folder. A path element equal to one of
// them, or one of them followed by '.' and more ("SavedGame.json.bak"), letter case aside,
// is refused.
inline constexpr std::string_view kGameOwnFileNames[] = {
    "SavedGame.json", "prefs.json", "BestRecords.json", "Notifications.json", "Analytics.jsonl", "Analytics.1.jsonl",
};

// Why the link is refused for a creative of `project`, or the empty text when its form is safe.
std::string CheckCreativeLink(std::string_view link, int32_t project);

// `dataFolder`/`link` when the link's form is safe for `project` and the path resolves
// inside the project's folder (as things stand on disk now); nothing otherwise, with the
// reason in `why`.
std::optional<std::string> CreativeLocalPath(const std::string& dataFolder, int32_t project, std::string_view link,
                                             std::string* why = nullptr);

// The creative's address: `base` + "/tolvarads/ads/" + the link, each of its elements
// percent-encoded except the unreserved characters. The link must have passed the check.
std::string CreativeDownloadUrl(std::string_view base, std::string_view link);

}  // namespace TolvarInteractive::TolvarAds
