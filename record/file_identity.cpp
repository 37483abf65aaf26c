// Which file a name or an open descriptor leads to.
#include <sys/stat.h>

#include "record/record.hpp"

namespace wt::rec {

namespace {
FileIdentity of_status(const struct stat& st) {
  FileIdentity id;
  id.regular = S_ISREG(st.st_mode);
  if (id.regular) {
    id.device = static_cast<unsigned long long>(st.st_dev);
    id.inode = static_cast<unsigned long long>(st.st_ino);
  }
  return id;
}
}  // namespace

FileIdentity identity_of(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? of_status(st) : FileIdentity{};
}

FileIdentity descriptor_identity(int fd) {
  struct stat st;
  return ::fstat(fd, &st) == 0 ? of_status(st) : FileIdentity{};
}

}  // namespace wt::rec
