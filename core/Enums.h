// The shared enumerations. Values are fixed 32-bit integers; the names are the ones that
// travel as text (scene names, server replies, resource paths), so both directions go
// through engine::ToName / engine::FromName.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "engine/Enum.h"

namespace TolvarInteractive::Shared {

// Declares the name table of an enumeration and hooks it into engine::NamedEnum.
#define TOLVAR_ENUM_NAMES(E, N, ...)                                                   \
  inline constexpr std::array<engine::EnumName<E>, N> k##E##Names{{__VA_ARGS__}};       \
  constexpr std::span<const engine::EnumName<E>> EnumNames(E) { return k##E##Names; }

// The names in the table below are separate string literals, not derived from the enumerators, so
// renaming a scene means editing both.
enum class Scenes : int32_t {
  SplashScreen = 0,
  LoadingScreen = 1,
  MainMenu = 2,
  LevelSelection = 3,
  PlayerSelection = 4,
  GamePlay = 5
};
// Expands to the array kScenesNames and an overload EnumNames(Scenes) that ignores its argument's
// value and is chosen by its type alone. It sits in the enumeration's own namespace, where
// argument-dependent lookup can find it. The 6 must equal the number of pairs: std::array rejects
// surplus ones, but a number too large is not rejected for being so and would leave blank entries
// at the end.
TOLVAR_ENUM_NAMES(Scenes, 6, {Scenes::SplashScreen, "SplashScreen"}, {Scenes::LoadingScreen, "LoadingScreen"},
                  {Scenes::MainMenu, "MainMenu"}, {Scenes::LevelSelection, "LevelSelection"},
                  {Scenes::PlayerSelection, "PlayerSelection"}, {Scenes::GamePlay, "GamePlay"})

enum class GameMode : int32_t { LevelMode = 0, SurvivalMode = 1 };
// The commas inside the braces split each pair into several macro arguments; __VA_ARGS__ puts them
// back together, so no extra parentheses are needed.
TOLVAR_ENUM_NAMES(GameMode, 2, {GameMode::LevelMode, "LevelMode"}, {GameMode::SurvivalMode, "SurvivalMode"})

enum class GameState : int32_t { None = 0, GamePaused = 1, GameResumed = 2, GameWin = 3, GameLoose = 4 };
// None is 0, so a value-initialised GameState means None and not a paused or finished game.
TOLVAR_ENUM_NAMES(GameState, 5, {GameState::None, "None"}, {GameState::GamePaused, "GamePaused"},
                  {GameState::GameResumed, "GameResumed"}, {GameState::GameWin, "GameWin"},
                  {GameState::GameLoose, "GameLoose"})

enum class SoundType : int32_t {
  // The numbers are written out so that reordering the lines changes no value.
  GameSplash = 0,
  MenusMusic = 1,
  GamePlayMusic = 2,
  LevelComplete = 3,
  LevelFailed = 4,
  ButtonPressed = 5,
  CountDown = 6,
  VirtualItemPurchased = 7
};
// A new sound needs its enumerator, its pair here and the count raised from 8 to 9.
TOLVAR_ENUM_NAMES(SoundType, 8, {SoundType::GameSplash, "GameSplash"}, {SoundType::MenusMusic, "MenusMusic"},
                  {SoundType::GamePlayMusic, "GamePlayMusic"}, {SoundType::LevelComplete, "LevelComplete"},
                  {SoundType::LevelFailed, "LevelFailed"}, {SoundType::ButtonPressed, "ButtonPressed"},
                  {SoundType::CountDown, "CountDown"}, {SoundType::VirtualItemPurchased, "VirtualItemPurchased"})

enum class CurrencyTypes : int32_t { Coins = 0, Other = 1 };
TOLVAR_ENUM_NAMES(CurrencyTypes, 2, {CurrencyTypes::Coins, "Coins"}, {CurrencyTypes::Other, "Other"})

enum class Orientation : int32_t { Landscape = 0, Portrait = 1 };
// Landscape is also the default of LUDSettings::ProjectOrientation.
TOLVAR_ENUM_NAMES(Orientation, 2, {Orientation::Landscape, "Landscape"}, {Orientation::Portrait, "Portrait"})

enum class Brands : int32_t { Strevon = 0, Liskar = 1, Domvel = 2, Quarrin = 3 };
// These names end up in resource paths: GetBrandLogo looks for
// "TolvarInteractive/BrandLogo/Liskar" when the brand is Liskar, so changing a name here also
// means renaming the picture. Strevon is what GetBrand falls back to without a record.
TOLVAR_ENUM_NAMES(Brands, 4, {Brands::Strevon, "Strevon"}, {Brands::Liskar, "Liskar"}, {Brands::Domvel, "Domvel"},
                  {Brands::Quarrin, "Quarrin"})

enum class Platforms : int32_t { Google = 0, Apple = 1, Amazon = 2, UDP = 3 };
// The name is sent to the server as the form field "Platform". A new platform also needs a case in
// each platform switch of LUDSettings, which otherwise drops to the return after the switch.
TOLVAR_ENUM_NAMES(Platforms, 4, {Platforms::Google, "Google"}, {Platforms::Apple, "Apple"},
                  {Platforms::Amazon, "Amazon"}, {Platforms::UDP, "UDP"})

enum class ProjectCategory : int32_t {
  // Numbered in alphabetical order. A new category should take 17 at the end, since squeezing it
  // into its alphabetical place would renumber the ones after it.
  Action = 0,
  Adventure = 1,
  Arcade = 2,
  Board = 3,
  Card = 4,
  Casino = 5,
  Casual = 6,
  Education = 7,
  Music = 8,
  Puzzle = 9,
  Racing = 10,
  RolePlaying = 11,
  Simulation = 12,
  Sports = 13,
  Strategy = 14,
  Trivia = 15,
  Word = 16
};
TOLVAR_ENUM_NAMES(ProjectCategory, 17, {ProjectCategory::Action, "Action"},
                  {ProjectCategory::Adventure, "Adventure"}, {ProjectCategory::Arcade, "Arcade"},
                  {ProjectCategory::Board, "Board"}, {ProjectCategory::Card, "Card"},
                  {ProjectCategory::Casino, "Casino"}, {ProjectCategory::Casual, "Casual"},
                  {ProjectCategory::Education, "Education"}, {ProjectCategory::Music, "Music"},
                  {ProjectCategory::Puzzle, "Puzzle"}, {ProjectCategory::Racing, "Racing"},
                  {ProjectCategory::RolePlaying, "RolePlaying"}, {ProjectCategory::Simulation, "Simulation"},
                  {ProjectCategory::Sports, "Sports"}, {ProjectCategory::Strategy, "Strategy"},
                  {ProjectCategory::Trivia, "Trivia"}, {ProjectCategory::Word, "Word"})

enum class PlacementTypes : int32_t { Network = 0, CrossPromo = 1, Both = 2 };
// ReadPlacementsReply matches the server's text against these names exactly: "Both" is accepted,
// while "both" makes it refuse the whole reply.
TOLVAR_ENUM_NAMES(PlacementTypes, 3, {PlacementTypes::Network, "Network"},
                  {PlacementTypes::CrossPromo, "CrossPromo"}, {PlacementTypes::Both, "Both"})

enum class PlacementNames : int32_t {
  // Shares some names with Scenes but not their numbers: MainMenu is 0 here and 2 there,
  // LoadingScreen 3 here and 1 there. Convert between the two by name, not by a cast.
  MainMenu = 0,
  LevelSelection = 1,
  PlayerSelection = 2,
  LoadingScreen = 3,
  PauseScreen = 4,
  LevelComplete = 5,
  LevelFailed = 6
};
// These are the texts expected in a placement's Placement member; a name missing here makes the
// reply that uses it unreadable.
TOLVAR_ENUM_NAMES(PlacementNames, 7, {PlacementNames::MainMenu, "MainMenu"},
                  {PlacementNames::LevelSelection, "LevelSelection"},
                  {PlacementNames::PlayerSelection, "PlayerSelection"},
                  {PlacementNames::LoadingScreen, "LoadingScreen"}, {PlacementNames::PauseScreen, "PauseScreen"},
                  {PlacementNames::LevelComplete, "LevelComplete"}, {PlacementNames::LevelFailed, "LevelFailed"})

// There is no value 0.
enum class AdTypes : int32_t {
  // Numbering from 1 means a value-initialised AdTypes equals no enumerator, so such a variable
  // has to be set before use.
  ICON = 1,
  INTERSTITIAL = 2,
  NATIVE = 3,
  VIDEO = 4,
  BANNER = 5,
  REWARDED = 6,
  INTERSTITIALVIDEO = 7,
  NATIVEVIDEO = 8
};
TOLVAR_ENUM_NAMES(AdTypes, 8, {AdTypes::ICON, "ICON"}, {AdTypes::INTERSTITIAL, "INTERSTITIAL"},
                  {AdTypes::NATIVE, "NATIVE"}, {AdTypes::VIDEO, "VIDEO"}, {AdTypes::BANNER, "BANNER"},
                  {AdTypes::REWARDED, "REWARDED"}, {AdTypes::INTERSTITIALVIDEO, "INTERSTITIALVIDEO"},
                  {AdTypes::NATIVEVIDEO, "NATIVEVIDEO"})

enum class CampaignType : int32_t {
  // Unlike the placement names, these travel as numbers: the project reply carries 2 for
  // CategoryCampaign. Renumbering would change what the server's replies mean.
  LocalCampaign = 0,
  BrandCampaign = 1,
  CategoryCampaign = 2,
  UniversalCampaign = 3
};
TOLVAR_ENUM_NAMES(CampaignType, 4, {CampaignType::LocalCampaign, "LocalCampaign"},
                  {CampaignType::BrandCampaign, "BrandCampaign"},
                  {CampaignType::CategoryCampaign, "CategoryCampaign"},
                  {CampaignType::UniversalCampaign, "UniversalCampaign"})

enum class Stage : int32_t { TESTING = 0, PRODUCTION = 1 };
// LUDSettings starts in TESTING, so PRODUCTION has to be set by the asset.
TOLVAR_ENUM_NAMES(Stage, 2, {Stage::TESTING, "TESTING"}, {Stage::PRODUCTION, "PRODUCTION"})

#undef TOLVAR_ENUM_NAMES

}  // namespace TolvarInteractive::Shared
