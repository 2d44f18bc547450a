// A download's file on the file thread: the bytes go to a temporary with a fresh name
// beside the target ("<file>.part-XXXXXX", created exclusively), which is renamed over the
// target only once complete; anything short of that removes the temporary and leaves the
// target as it was.
#pragma once

#include <cstddef>
#include <string>

namespace web {

// Makes `folder` with its parents; false with the reason in `error`.
bool MakeFolder(const std::string& folder, std::string* error);

class PartFile {
 public:
  PartFile() = default;
  ~PartFile() { Drop(); }
  PartFile(const PartFile&) = delete;
  PartFile& operator=(const PartFile&) = delete;

  // Removes leftover temporaries of `target` that no running download writes, and creates
  // this one's. False with the reason in `error`.
  bool Open(const std::string& target, std::string* error);
  bool Write(const char* data, std::size_t n, std::string* error);
  // Empties the temporary for a reply that starts again (a redirect).
  bool Rewind(std::string* error);
  // Closes the temporary and renames it over the target.
  bool Commit(std::string* error);
  // Removes the temporary, if there is one.
  void Drop();
  bool isOpen() const { return fd_ >= 0; }

 private:
  std::string target_;
  std::string partPath_;  // while the temporary exists
  int fd_ = -1;
};

}  // namespace web
