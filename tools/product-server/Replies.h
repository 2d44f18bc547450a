// The replies of the form-post endpoints, built from the database. Each takes the posted
// fields and returns the reply text; a bad request gets a short plain-text error reply whose
// words ("Invalid", "mismatch") the game's checks of every endpoint recognise.
#pragma once

#include <map>
#include <string>

namespace productserver {

class Database;

using Fields = std::multimap<std::string, std::string>;

std::string ProjectRecordReply(Database& db, const Fields& fields);
std::string PlacementsReply(Database& db, const Fields& fields);
std::string MediationIdsReply(Database& db, const Fields& fields);
std::string CrossPromoProjectsReply(Database& db, const Fields& fields);
std::string CrossPromoLinksReply(Database& db, const Fields& fields);

// The largest "Count" of a links request; more is refused rather than looked up.
inline constexpr int kMaxLinkProjects = 500;

} // namespace productserver
