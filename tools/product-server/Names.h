// Member names that travel as text between the game and the server.
#pragma once

#include <algorithm>
#include <array>
#include <string_view>

namespace productserver {

// The stated size must equal the number of names: one name too many does not compile, and one too
// few leaves an empty view at the end, which IsOneOf would match with an empty value.
inline constexpr std::array<std::string_view, 4> kPlatforms{"Google", "Apple", "Amazon", "UDP"};
inline constexpr std::array<std::string_view, 4> kBrands{"Strevon", "Liskar", "Domvel", "Quarrin"};
inline constexpr std::array<std::string_view, 17> kCategories{
    "Action", "Adventure", "Arcade", "Board", "Card", "Casino", "Casual", "Education", "Music",
    "Puzzle", "Racing", "RolePlaying", "Simulation", "Sports", "Strategy", "Trivia", "Word"};
// InsertPlacements spells out these seven names again with their types, so a renamed placement
// must change in both places.
inline constexpr std::array<std::string_view, 7> kPlacementNames{
    "MainMenu", "LevelSelection", "PlayerSelection", "LoadingScreen", "PauseScreen", "LevelComplete", "LevelFailed"};

// Compares exactly, case included: "google" is not "Google".
template <std::size_t N>
bool IsOneOf(const std::array<std::string_view, N>& names, std::string_view value) {
  return std::find(names.begin(), names.end(), value) != names.end();
}

// AdTypes values of the creatives.
enum AdType : int { ICON = 1, INTERSTITIAL = 2, NATIVE = 3, VIDEO = 4, BANNER = 5, INTERSTITIALVIDEO = 7 };

} // namespace productserver
