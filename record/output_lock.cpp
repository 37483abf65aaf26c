// A platform call beyond the standard library, kept in this file alone: two
// runs that write into one output directory would interleave their records
// in every file, and nothing in standard C++ can keep the second run out.
// So a run takes an exclusive advisory lock (flock) on the directory itself,
// which adds no file to it, before it opens any output file. The lock
// belongs to the open directory and ends with it: at the end of the run, or
// with the process, however it ends. The same open directory is synced at
// the end of a run, so that the files created in it keep their names on the
// disk.
#include "record/output_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "record/file_error.hpp"

namespace wt::rec {

DirectoryLock::~DirectoryLock() {
  if (fd_ >= 0) ::close(fd_);
}

void DirectoryLock::lock(const std::string& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0)
    throw FileError(dir + ": cannot open the output directory (" + std::strerror(errno) + ")");
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK)
      throw FileError(dir + ": output directory in use by another run (locked); this run writes nothing");
    throw FileError(dir + ": cannot lock the output directory (" + std::strerror(err) + ")");
  }
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
  dir_ = dir;
}

void DirectoryLock::sync() {
  if (fd_ >= 0 && ::fsync(fd_) != 0)
    throw FileError(dir_ + ": cannot write the output directory to the disk (" +
                    std::strerror(errno) + ")");
}

}  // namespace wt::rec
