// Writes the game's sounds as WAV files: synth <output folder>.
// Everything is computed from fixed recipes and seeds, so every run writes the same bytes.
#include <cstdio>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "Sounds.h"
#include "Wav.h"

namespace synth {

const std::vector<Sound>& AllSounds() {
  static const std::vector<Sound> sounds = {
      {"MenuMusic", 2, MenuMusic},
      {"GameplayMusic", 2, GameplayMusic},
      {"Splash", 2, Splash},
      {"LevelComplete", 2, LevelComplete},
      {"LevelFailed", 2, LevelFailed},
      {"ButtonPress", 1, ButtonPress},
      {"CountDown", 1, CountDown},
      {"Purchase", 1, Purchase},
      {"Jump", 1, Jump},
      {"Landing", 1, Landing},
      {"TrampolineJump", 1, TrampolineJump},
      {"Fail", 1, Fail},
      {"CoinTick", 1, CoinTick},
      {"StarPop", 1, StarPop},
      {"AimTick", 1, AimTick},
      {"Perfect", 1, Perfect},
      {"Flip", 1, Flip},
  };
  return sounds;
}

}  // namespace synth

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: synth <output folder>\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "synth: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
    return 1;
  }
  // Each sound is independent: render them side by side.
  std::vector<std::future<bool>> jobs;
  for (const auto& s : synth::AllSounds()) {
    jobs.push_back(std::async(std::launch::async, [&dir, &s] {
      const auto path = (dir / (s.name + ".wav")).string();
      if (synth::WriteWav(path, s.render(), s.channels)) return true;
      std::fprintf(stderr, "synth: cannot write %s\n", path.c_str());
      return false;
    }));
  }
  bool ok = true;
  for (auto& j : jobs) ok = j.get() && ok;
  return ok ? 0 : 1;
}
