// Appends batches of whole lines to the journal, rolling it over to the one older file
// when it would pass the rollover size.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace analytics {

class JournalFile {
 public:
  JournalFile(std::string folder, std::size_t rolloverBytes);
  // Appends `lines` (whole lines, each ending with a line feed) with one write. False,
  // with a warning added to `warnings`, when the file could not be written (the lines are
  // lost, the game goes on). Logs nothing itself: it runs off the frame thread.
  bool Append(std::string_view lines, std::vector<std::string>& warnings);
  const std::string& path() const { return path_; }

 private:
  bool RollOverIfNeeded(std::size_t adding, std::size_t currentSize, std::vector<std::string>& warnings);

  std::string folder_, path_, olderPath_;
  std::size_t rolloverBytes_;
  bool failing_ = false;  // the last append failed (and said so)
};

}  // namespace analytics
