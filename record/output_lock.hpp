#pragma once
// The lock that keeps two runs out of one output directory.
#include <string>

namespace wt::rec {

// An exclusive advisory lock on a directory, held from lock() until the
// object ends. Another run that asks for it is refused at once.
class DirectoryLock {
 public:
  DirectoryLock() = default;
  ~DirectoryLock();
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;

  // Locks the directory dir; FileError naming it when it cannot be opened or
  // another run holds it.
  void lock(const std::string& dir);

  // Hands the directory's entries (the names of files created in it) to the
  // disk; FileError naming it when that fails.
  void sync();

 private:
  std::string dir_;
  int fd_ = -1;
};

}  // namespace wt::rec
