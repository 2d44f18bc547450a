// Placeholder creatives: flat PNG pictures in a game's colour, made until real art exists.
#pragma once

#include <cstdint>
#include <filesystem>

namespace productserver {

struct Rgb {
  std::uint8_t r, g, b;
};

// A picture of the given size: `base` background, a lighter disc, a darker band; `variant`
// moves the disc so that several pictures of one game tell apart. False if it cannot write.
bool WritePlaceholderPng(const std::filesystem::path& file, int width, int height, Rgb base, int variant);

} // namespace productserver
