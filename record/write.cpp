// Writing records: the values handed to put are walked along the edit list of
// the description, one record per pass through the list, and each finished
// record goes to a sink (the console, an output file, or a string).
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "record/description.hpp"
#include "record/number_format.hpp"
#include "record/record.hpp"

namespace wt::rec {

namespace {

// A cursor over the flattened values of an item list.
class Values {
 public:
  explicit Values(std::span<const Item> items) : items_(items) { skip_empty(); }
  bool done() const { return k_ >= items_.size(); }
  const Item& item() const { return items_[k_]; }
  std::size_t index() const { return m_; }
  void next() {
    ++m_;
    if (items_[k_].kind == Item::Chars || m_ >= items_[k_].count) {
      ++k_;
      m_ = 0;
      skip_empty();
    }
  }

 private:
  void skip_empty() {
    while (k_ < items_.size() && items_[k_].kind != Item::Chars && items_[k_].kind != Item::TextOut &&
           items_[k_].count == 0)
      ++k_;
  }
  std::span<const Item> items_;
  std::size_t k_ = 0, m_ = 0;
};

double real_of(const Values& v) {
  const Item& it = v.item();
  switch (it.kind) {
    case Item::Real: return *static_cast<const double*>(it.ptr);
    case Item::RealSpan: return static_cast<const double*>(it.ptr)[v.index()];
    case Item::Int: return *static_cast<const std::int32_t*>(it.ptr);
    case Item::IntSpan: return static_cast<const std::int32_t*>(it.ptr)[v.index()];
    default: throw std::logic_error("record: text value under a numeric edit");
  }
}

long long int_of(const Values& v) {
  const Item& it = v.item();
  switch (it.kind) {
    case Item::Int: return *static_cast<const std::int32_t*>(it.ptr);
    case Item::IntSpan: return static_cast<const std::int32_t*>(it.ptr)[v.index()];
    case Item::Real: return static_cast<long long>(*static_cast<const double*>(it.ptr));
    case Item::RealSpan: return static_cast<long long>(static_cast<const double*>(it.ptr)[v.index()]);
    default: throw std::logic_error("record: text value under an integer edit");
  }
}

void put_value(std::string& out, const Edit& e, const Values& v) {
  switch (e.type) {
    case Edit::I: put_int(out, int_of(v), e.w); break;
    case Edit::F: put_fixed(out, real_of(v), e.w, e.d); break;
    case Edit::E: put_exp(out, real_of(v), e.w, e.d); break;
    case Edit::A: {
      const Item& it = v.item();
      if (it.kind != Item::Chars) throw std::logic_error("record: numeric value under an A edit");
      std::string_view s(static_cast<const char*>(it.ptr), it.count);
      if (e.w == 0) {
        out.append(s);
      } else if (static_cast<int>(s.size()) >= e.w) {
        out.append(s.substr(0, static_cast<std::size_t>(e.w)));
      } else {
        out.append(static_cast<std::size_t>(e.w) - s.size(), ' ');
        out.append(s);
      }
      break;
    }
    default: break;
  }
}

void put_literal(std::string& out, const Edit& e) {
  if (!e.doubled) {
    out.append(e.lit);
    return;
  }
  for (std::size_t k = 0; k < e.lit.size(); ++k) {
    out.push_back(e.lit[k]);
    if (e.lit[k] == '\'' || e.lit[k] == '"') ++k;  // a doubled quote stands for one
  }
}

template <class Emit>
void build_records(std::string_view fmt, std::span<const Item> items, Emit emit) {
  thread_local EditList edits;
  thread_local std::string line;
  parse_description(fmt, edits);
  Values v(items);
  bool any_data = false;
  for (int k = 0; k < edits.n; ++k) any_data = any_data || is_data(edits.e[k]);
  for (;;) {
    line.clear();
    std::size_t kept = 0;  // length up to the last field or literal: positioning alone leaves no blanks
    bool stopped = false;
    for (int k = 0; k < edits.n; ++k) {
      const Edit& e = edits.e[k];
      if (is_data(e)) {
        for (int r = 0; r < e.rep && !stopped; ++r) {
          if (v.done()) {
            stopped = true;
            break;
          }
          put_value(line, e, v);
          v.next();
          kept = line.size();
        }
        if (stopped) break;
      } else if (e.type == Edit::TR) {
        line.append(static_cast<std::size_t>(e.w), ' ');
      } else {
        put_literal(line, e);
        kept = line.size();
      }
    }
    line.resize(kept);
    emit(std::string_view(line));
    if (stopped || v.done() || !any_data) return;
  }
}

}  // namespace

void put_items(Sink& out, std::string_view fmt, std::span<const Item> items) {
  build_records(fmt, items, [&](std::string_view rec) { out.record(rec); });
}

std::string format_items(std::string_view fmt, std::span<const Item> items) {
  std::string s;
  bool first = true;
  build_records(fmt, items, [&](std::string_view rec) {
    if (!first) s.push_back('\n');
    s.append(rec);
    first = false;
  });
  return s;
}

namespace {
constexpr std::size_t kOutputBuffer = 1 << 16;

std::string reason(int err) { return std::string(" (") + std::strerror(err) + ")"; }

// Holds back every signal that can be held for its lifetime, when `hold`;
// those that arrive meanwhile are delivered when it ends.
class SignalsHeld {
 public:
  explicit SignalsHeld(bool hold) : hold_(hold) {
    if (!hold_) return;
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &old_);
  }
  ~SignalsHeld() {
    if (hold_) pthread_sigmask(SIG_SETMASK, &old_, nullptr);
  }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  bool hold_;
  sigset_t old_;
};

// Failures of output files are numbered as they happen, so that a report
// names them in that order.
long failures_so_far = 0;
}  // namespace

void Console::record(std::string_view line) {
  written(std::fwrite(line.data(), 1, line.size(), stdout) == line.size() &&
          std::fputc('\n', stdout) != EOF);
}

void Console::flush() { written(std::fflush(stdout) == 0); }

void Console::written(bool ok) {
  if (ok) return;
  const int err = errno;
  if (err == EPIPE) {
    // Nobody reads the console any more: the program ends as console
    // programs do when their reader leaves (the run ignores SIGPIPE so that a
    // pipe among the output files is a failed write of that file).
    std::signal(SIGPIPE, SIG_DFL);
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_UNBLOCK, &pipe, nullptr);
    std::raise(SIGPIPE);
  }
  if (failure_.empty()) failure_ = "standard output: cannot write" + reason(err);
}

Console& console() {
  static Console c;
  return c;
}

void say(std::string_view text) {
  thread_local std::string s;
  s.assign(1, ' ');
  s.append(text);
  console().record(s);
}

void say_empty() { console().record(""); }

std::string free_line(std::string_view text) {
  std::string s(1, ' ');
  s.append(text);
  return s;
}

OutputFile::OutputFile(std::string path) { open(std::move(path)); }

OutputFile::~OutputFile() {
  if (fd_ < 0) return;
  // A run that stops early leaves its records in the file all the same, and
  // a write that fails here too leaves the file ending in a whole record.
  write_out(buffer_.get(), pending_, pending_records_);
  ::close(fd_);
}

void OutputFile::open(std::string path) {
  path_ = std::move(path);
  // Append mode creates a missing file and leaves an existing one untouched;
  // the first record empties it (see record()).
  fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  if (fd_ < 0) throw FileError(path_ + ": cannot open for writing" + reason(errno));
  identity_ = descriptor_identity(fd_);
  buffer_ = std::make_unique<char[]>(kOutputBuffer);
  pending_ = 0;
  pending_records_ = 0;
  fresh_ = true;
  records_ = 0;
  whole_records_ = 0;
  whole_bytes_ = 0;
  part_bytes_ = 0;
  failure_.clear();
  failure_order_ = 0;
}

void OutputFile::fail(std::string report) {
  failure_ = std::move(report);
  failure_order_ = ++failures_so_far;
  pending_ = 0;
  pending_records_ = 0;
}

// Writes n bytes that end `records` records (none: the first part of a
// record longer than the buffer). When the system takes only part of them, the
// file is cut back to the end of its last whole record, so that it never ends
// in a part of one, and the file fails at the first record not in it.
void OutputFile::write_out(const char* data, std::size_t n, long records) {
  if (!failure_.empty()) return;
  // A terminating signal that arrives during a write may cut it short at a
  // page of a regular file, inside a record, where nothing could cut the file
  // back: signals wait until the bytes are in, then end the run as they would
  // have. A pipe or a device is never cut back, and its write may wait for
  // ever on a reader that does not read: a signal ends the run there at once.
  const SignalsHeld held(identity_.regular);
  std::size_t done = 0;
  while (done < n) {
    const ssize_t w = ::write(fd_, data + done, n - done);
    if (w > 0) {
      done += static_cast<std::size_t>(w);
      continue;
    }
    if (w < 0 && errno == EINTR) continue;
    const int err = w < 0 ? errno : EIO;
    // The whole records among the bytes that went through stay.
    long long kept = whole_bytes_;
    long kept_records = whole_records_;
    if (records > 0) {
      std::size_t end = done;
      while (end >= 2 && !(data[end - 2] == '\r' && data[end - 1] == '\n')) --end;
      if (end >= 2) {
        kept = whole_bytes_ + static_cast<long long>(end);
        for (std::size_t k = 1; k < end; ++k)
          if (data[k - 1] == '\r' && data[k] == '\n') ++kept_records;
      }
    }
    if (identity_.regular) (void)::ftruncate(fd_, static_cast<off_t>(kept));
    whole_bytes_ = kept;
    whole_records_ = kept_records;
    part_bytes_ = 0;
    fail(path_ + ": cannot write record " + std::to_string(kept_records + 1) + reason(err));
    return;
  }
  if (records > 0) {
    whole_bytes_ += static_cast<long long>(n) + part_bytes_;
    part_bytes_ = 0;
    whole_records_ += records;
  } else {
    part_bytes_ += static_cast<long long>(n);
  }
}

void OutputFile::record(std::string_view line) {
  if (fd_ < 0) throw FileError(path_ + ": written after it was closed");
  ++records_;
  if (!failure_.empty()) return;  // counted, not kept: the file has stopped at its failed record
  if (fresh_) {
    // This run's first record replaces whatever an earlier run left; a
    // device or a pipe has nothing to replace. A file that cannot be emptied
    // keeps the old content and receives nothing of this run.
    fresh_ = false;
    if (identity_.regular && ::ftruncate(fd_, 0) != 0) {
      fail(path_ + ": cannot write record 1" + reason(errno));
      return;
    }
  }
  const std::size_t n = line.size() + 2;
  if (pending_ + n > kOutputBuffer) flush();
  if (n > kOutputBuffer) {
    // Longer than the buffer (no record of the model is): straight through.
    write_out(line.data(), line.size(), 0);
    write_out("\r\n", 2, 1);
    return;
  }
  if (!failure_.empty()) return;
  std::memcpy(buffer_.get() + pending_, line.data(), line.size());
  std::memcpy(buffer_.get() + pending_ + line.size(), "\r\n", 2);
  pending_ += n;
  ++pending_records_;
}

void OutputFile::flush() {
  if (fd_ < 0) return;
  const std::size_t n = pending_;
  const long records = pending_records_;
  pending_ = 0;
  pending_records_ = 0;
  write_out(buffer_.get(), n, records);
}

void OutputFile::close() {
  if (fd_ < 0) return;
  flush();
  // A file whose last name was removed while the run wrote it holds its
  // records only until it is closed: they are lost, however well they were
  // written. A file renamed or moved keeps a name, and its records.
  struct stat st;
  if (identity_.regular && failure_.empty() && ::fstat(fd_, &st) == 0 && st.st_nlink == 0)
    fail(path_ + ": removed during the run: its records are lost");
  // Handed to the system is not yet on the disk: a run that ends well has
  // every record there. A file that has failed is named anyway.
  if (identity_.regular && failure_.empty() && ::fsync(fd_) != 0)
    fail(path_ + ": cannot write to the disk" + reason(errno));
  const int rc = ::close(fd_);
  const int err = errno;
  fd_ = -1;
  if (rc != 0 && failure_.empty())
    fail(path_ + ": cannot write (error on closing: " + std::strerror(err) + ")");
}

std::string failure_report(std::span<OutputFile* const> files) {
  std::string report;
  // The earliest failure not yet named, each pass: there are few files.
  long last = 0;
  for (;;) {
    const OutputFile* next = nullptr;
    for (const OutputFile* f : files)
      if (!f->failure_.empty() && f->failure_order_ > last &&
          (next == nullptr || f->failure_order_ < next->failure_order_))
        next = f;
    if (next == nullptr) return report;
    if (!report.empty()) report.push_back('\n');
    report += next->failure_;
    last = next->failure_order_;
  }
}

void raise_failures(std::span<OutputFile* const> files) {
  for (const OutputFile* f : files)
    if (!f->failure().empty()) throw WriteFailures(failure_report(files));
}

}  // namespace wt::rec
