// Writes the demo advertisement clips: videogen <output folder>.
//   <folder>/<project id>/video.mp4               small video of a promoted game
//   <folder>/<project id>/interstitial_video.mp4  full-screen video of a promoted game
//   <folder>/Test/Clip12s.mp4, Clip720p.mp4, Short.mp4   clips the tests and benchmarks play
#include <cstdio>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "AdClip.h"

extern "C" {
#include <libavutil/log.h>
}

namespace {

struct Job {
  std::string file;
  videogen::ClipPlan plan;
};

// The promoted games of the reference server's demo catalogue: id, title, colour, tone.
struct Game {
  int id;
  const char* title;
  videogen::Rgb colour;
  double toneHz;
};
constexpr Game kGames[] = {
    {201, "Sky Hopper", {40, 120, 220}, 523.25},
    {202, "Pocket Parkour", {220, 90, 40}, 392.0},
    {203, "Crate Stacker", {60, 170, 80}, 440.0},
    {204, "Marble Rush", {150, 60, 190}, 349.23},
};

std::vector<Job> Jobs() {
  std::vector<Job> jobs;
  for (const Game& g : kGames) {
    const std::string dir = std::to_string(g.id) + "/";
    videogen::ClipPlan small{g.title, "Play now", g.colour, 480, 270, 30, 4.0, true, g.toneHz, 0};
    jobs.push_back({dir + "video.mp4", small});
    videogen::ClipPlan full{g.title, "Free on the store", g.colour, 640, 360, 30, 8.0, true, g.toneHz, 1};
    jobs.push_back({dir + "interstitial_video.mp4", full});
  }
  jobs.push_back({"Test/Clip12s.mp4", {"Twelve Seconds", "test clip", {200, 160, 40}, 320, 180, 30, 12.0, true, 440, 2}});
  jobs.push_back({"Test/Clip720p.mp4", {"Marble Rush", "720p", {150, 60, 190}, 1280, 720, 30, 6.0, true, 349.23, 3}});
  jobs.push_back({"Test/Short.mp4", {"Short", "", {60, 170, 80}, 160, 90, 30, 1.0, true, 660, 4}});
  return jobs;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: videogen <output folder>\n");
    return 2;
  }
  av_log_set_level(AV_LOG_ERROR);
  const std::filesystem::path dir = argv[1];
  std::vector<std::future<bool>> running;
  const std::vector<Job> jobs = Jobs();
  for (const Job& job : jobs) {
    running.push_back(std::async(std::launch::async, [&dir, &job] {
      const std::filesystem::path file = dir / job.file;
      std::error_code ec;
      std::filesystem::create_directories(file.parent_path(), ec);
      // Written beside and renamed, so a stopped build never leaves half a clip behind.
      const std::filesystem::path part = file.string() + ".part";
      std::string error;
      if (videogen::WriteAdClip(part.string(), job.plan, error)) {
        std::filesystem::rename(part, file, ec);
        if (!ec) return true;
        error = ec.message();
      }
      std::fprintf(stderr, "videogen: %s: %s\n", file.c_str(), error.c_str());
      return false;
    }));
  }
  bool ok = true;
  for (auto& r : running) ok = r.get() && ok;
  return ok ? 0 : 1;
}
