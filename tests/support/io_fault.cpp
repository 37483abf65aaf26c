// Stand-ins for fsync and write, loaded into a run of the program with
// LD_PRELOAD, to show from outside what the program hands to the disk and
// what it does when the disk refuses or a signal comes during a write.
// - Each fsync logs the path of its file (one per line) to the file named by
//   WAVETRANS_TEST_FSYNC_LOG; a file whose path ends in
//   WAVETRANS_TEST_FSYNC_FAIL fails with EIO.
// - The first write of 200 bytes or more to a file whose path ends in
//   WAVETRANS_TEST_WRITE_SIGNAL takes only part of them, cut inside a record,
//   and SIGTERM arrives meanwhile: what the system does when a terminating
//   signal comes during a long write.
// - WAVETRANS_TEST_DISK = "BYTES NAME NAME ...": the regular files of those
//   names in the directory of the file written share a disk of BYTES bytes. A
//   write to one of them takes what still fits (BYTES less the sum of their
//   sizes) and fails with ENOSPC when nothing does; a file cut back frees its
//   bytes. So a full disk can stop several files in one writing.
// - WAVETRANS_TEST_BEFORE_WRITE = "TAIL|COMMAND": before the first write to a
//   file whose path ends in TAIL, the shell runs COMMAND in the working
//   directory (`rm -rf out`, `mv out/eta out/eta.old`): what a user does to
//   the outputs while the run writes them.
// Every other call is the system's own.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The path of an open descriptor, "" when it has none.
void path_of(int fd, char* path, std::size_t size) {
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = readlink(link, path, size - 1);
  path[n > 0 ? n : 0] = '\0';
}

bool ends_with(const char* text, const char* tail) {
  const std::size_t n = std::strlen(text), m = std::strlen(tail);
  return m <= n && std::strcmp(text + n - m, tail) == 0;
}

// The bytes a write to fd may still put on the disk of WAVETRANS_TEST_DISK;
// -1 when fd is none of its files (no limit).
long long room_on_disk(int fd) {
  const char* disk = std::getenv("WAVETRANS_TEST_DISK");
  if (!disk || !*disk) return -1;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  char path[4096];
  path_of(fd, path, sizeof path);
  char* slash = std::strrchr(path, '/');
  if (!slash) return -1;
  *slash = '\0';
  const char* name = slash + 1;
  char* end = nullptr;
  long long room = std::strtoll(disk, &end, 10);
  bool listed = false;
  // Each name of the list: its file in the same directory takes its size.
  for (const char* p = end; *p;) {
    while (*p == ' ') ++p;
    const char* q = p;
    while (*q && *q != ' ') ++q;
    if (q == p) break;
    char file[4096 + 256];
    std::snprintf(file, sizeof file, "%s/%.*s", path, static_cast<int>(q - p), p);
    struct stat other;
    if (stat(file, &other) == 0 && S_ISREG(other.st_mode)) room -= other.st_size;
    if (std::strlen(name) == static_cast<std::size_t>(q - p) && std::strncmp(name, p, q - p) == 0)
      listed = true;
    p = q;
  }
  if (!listed) return -1;
  return room > 0 ? room : 0;
}

}  // namespace

extern "C" int fsync(int fd) {
  char path[4096];
  path_of(fd, path, sizeof path);
  if (const char* log = std::getenv("WAVETRANS_TEST_FSYNC_LOG")) {
    const int out = open(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (out >= 0) {
      const std::size_t n = std::strlen(path);
      path[n] = '\n';
      (void)!write(out, path, n + 1);
      path[n] = '\0';
      close(out);
    }
  }
  const char* fail = std::getenv("WAVETRANS_TEST_FSYNC_FAIL");
  if (fail && *fail && ends_with(path, fail)) {
    errno = EIO;
    return -1;
  }
  using Fsync = int (*)(int);
  static const Fsync real = reinterpret_cast<Fsync>(dlsym(RTLD_NEXT, "fsync"));
  return real(fd);
}

// The command of WAVETRANS_TEST_BEFORE_WRITE, once, before the first write
// to its file.
static void before_write(int fd) {
  const char* at = std::getenv("WAVETRANS_TEST_BEFORE_WRITE");
  if (!at || !*at) return;
  const char* bar = std::strchr(at, '|');
  if (!bar) return;
  char tail[4096];
  std::snprintf(tail, sizeof tail, "%.*s", static_cast<int>(bar - at), at);
  char path[4096];
  path_of(fd, path, sizeof path);
  if (!ends_with(path, tail)) return;
  char command[4096];
  std::snprintf(command, sizeof command, "%s", bar + 1);
  // Once: neither this process nor the shell runs it again.
  unsetenv("WAVETRANS_TEST_BEFORE_WRITE");
  (void)!std::system(command);
}

extern "C" ssize_t write(int fd, const void* data, size_t n) {
  using Write = ssize_t (*)(int, const void*, size_t);
  static const Write real = reinterpret_cast<Write>(dlsym(RTLD_NEXT, "write"));
  static bool cut = false;
  before_write(fd);
  if (const long long room = room_on_disk(fd); room >= 0 && n > 0) {
    if (room == 0) {
      errno = ENOSPC;
      return -1;
    }
    if (static_cast<unsigned long long>(room) < n) n = static_cast<size_t>(room);
  }
  const char* tail = std::getenv("WAVETRANS_TEST_WRITE_SIGNAL");
  if (cut || !tail || !*tail || n < 200) return real(fd, data, n);
  char path[4096];
  path_of(fd, path, sizeof path);
  if (!ends_with(path, tail)) return real(fd, data, n);
  cut = true;
  // Half the bytes, moved off a record end so that the part ends inside one.
  const char* bytes = static_cast<const char*>(data);
  std::size_t part = n / 2;
  while (part < n && bytes[part - 1] == '\n') ++part;
  const ssize_t done = real(fd, data, part);
  raise(SIGTERM);
  return done;
}
