#pragma once
// Fixed-column records: the one layer through which every input file, output
// file and console line of the model is read or written.
//
// A record description is a Fortran-style edit list, with or without the
// enclosing parentheses: "4I10,F10.0", "(TR2,'IS =',I5)", "(I5,3(TR1,E9.2))",
// "8F10.4". Data edits: Iw, Fw.d, Ew.d, Aw and A (width of the value);
// position and literal edits: TRn, nX, 'text'. Repeat counts apply to data
// edits and to parenthesised groups.
//
// Reading (InputFile::get): each value from its own columns; blanks inside a
// numeric field are ignored, so an empty field or one past the end of a short
// line reads as 0; optional sign, decimal point and exponent (E or D, or a
// signed exponent alone); without a decimal point Fw.d and Ew.d imply d
// decimals; an A field shorter in the line is filled with blanks. A read of
// more values than its list holds continues on the next line with the same
// list; every read starts a new line.
//
// Writing (put): every field right-aligned in its columns, asterisks when the
// value does not fit; a minus sign only, none for zero (negative zero
// included), kept for a negative value that rounds to zero; Fw.d with a zero
// before the full stop when there is room; Ew.d as 0.ddE+xx, an exponent of
// three digits dropping the E; NaN and infinities as "NaN", "Infinity" /
// "-Infinity" (or "Inf" / "-Inf" where the long form does not fit). A write
// of more values than its list holds continues on a new record with the same
// list; a write with fewer ends after the last value (and the literals that
// follow it up to the next data edit), without trailing blanks.
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <istream>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "record/file_error.hpp"

namespace wt::rec {

// One value handed to put or get, by kind.
// put: Chars points at count characters; get: TextOut points at a std::string.
struct Item {
  enum Kind { Int, Real, Chars, TextOut, IntSpan, RealSpan } kind;
  const void* ptr;    // put: const value(s); get: value(s) to fill
  std::size_t count;  // number of values (1 for scalars), characters for Chars
};

inline Item item(const std::int32_t& v) { return {Item::Int, &v, 1}; }
inline Item item(const double& v) { return {Item::Real, &v, 1}; }
inline Item item(const std::string& v) { return {Item::Chars, v.data(), v.size()}; }
inline Item item(std::string_view v) { return {Item::Chars, v.data(), v.size()}; }
inline Item item(const char* v) { return {Item::Chars, v, std::char_traits<char>::length(v)}; }
inline Item item(std::span<const double> v) { return {Item::RealSpan, v.data(), v.size()}; }
inline Item item(std::span<const std::int32_t> v) { return {Item::IntSpan, v.data(), v.size()}; }
inline Item item(std::span<double> v) { return {Item::RealSpan, v.data(), v.size()}; }
inline Item item(std::span<std::int32_t> v) { return {Item::IntSpan, v.data(), v.size()}; }
// Scalar overloads for reading (non-const references).
inline Item item(std::int32_t& v) { return {Item::Int, &v, 1}; }
inline Item item(double& v) { return {Item::Real, &v, 1}; }
inline Item item(std::string& v) { return {Item::TextOut, &v, 1}; }

// Which file a name leads to: a regular file by its device and inode, so
// that two names of one file (a hard or a symbolic link) are told apart from
// two files. Devices, pipes and names that lead nowhere are no regular file
// and are never the same as another.
struct FileIdentity {
  bool regular = false;
  unsigned long long device = 0, inode = 0;
  bool same(const FileIdentity& other) const {
    return regular && other.regular && device == other.device && inode == other.inode;
  }
};
// The file a path leads to now (links followed), and the file an open
// descriptor holds.
FileIdentity identity_of(const std::string& path);
FileIdentity descriptor_identity(int fd);

// Where records go.
class Sink {
 public:
  virtual ~Sink() = default;
  virtual void record(std::string_view line) = 0;
};

// Standard output: each record followed by a line feed. Every write is
// checked where it happens (a line that fills the stream's buffer, flush()):
// when the reader of the console has gone (EPIPE) the program ends by SIGPIPE,
// as a program does under `| head`, with the files as any signal leaves them;
// any other failure is remembered and does not stop the run, whose files are
// the results: the run goes on and ends with the report of failure().
class Console final : public Sink {
 public:
  void record(std::string_view line) override;
  // Hands every line written so far to standard output.
  void flush();
  // "standard output: cannot write (reason)" after a failed write, else "".
  const std::string& failure() const { return failure_; }

 private:
  void written(bool ok);
  std::string failure_;
};
Console& console();

// An output file of the run. Opening creates a missing file empty and leaves
// an existing one as it is; the first record written replaces the old
// content, so after the run the file holds exactly this run's records. Each
// record ends with CR LF.
//
// Records collect in a buffer of the file's own that goes to the file only
// whole: when the next record would not fit, at flush() and at closing. So
// whenever the run is stopped, by a signal too, the file ends in a whole
// record, and holds everything written up to the last flush(). A write that
// fails part-way (a full disk, a file-size limit) cuts the file back to the
// end of its last whole record. Closing hands the file to the disk (fsync):
// after close() returns, its records survive a crash of the machine.
//
// A failed write raises nothing where it happens: the file remembers the
// first record that is not in it and the reason, and drops the records
// written to it later (counting them), so that the other files of the same
// writing still receive theirs; raise_failures() reports every failed file
// once the writing is over.
//
// A device or a pipe (an output linked to /dev/null) is written as it is:
// it is never emptied, cut back or synced, and signals are not held while it
// is written (its write may wait for ever on a reader that does not read).
class OutputFile final : public Sink {
 public:
  OutputFile() = default;
  explicit OutputFile(std::string path);
  ~OutputFile() override;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  // FileError naming the file when it cannot be opened.
  void open(std::string path);
  void record(std::string_view line) override;
  // Hands every record written so far to the file.
  void flush();
  // Hands every record to the file and the file to the disk, then closes it.
  void close();
  const std::string& path() const { return path_; }
  long records() const { return records_; }
  // "path: cannot write record N (reason)" once a write has failed (the file
  // holds the records before N), or the failure to hand it to the disk;
  // "" while every record written is in the file.
  const std::string& failure() const { return failure_; }
  // The file opened.
  const FileIdentity& identity() const { return identity_; }

 private:
  friend std::string failure_report(std::span<OutputFile* const> files);
  std::string path_;
  int fd_ = -1;
  FileIdentity identity_;  // regular: a regular file, not a device or a pipe
  bool fresh_ = false;    // nothing of this run written yet: old content still there
  long records_ = 0;      // records handed to the file object
  long whole_records_ = 0;  // of them, those in the file
  long long whole_bytes_ = 0;  // the file's size at the end of them
  long long part_bytes_ = 0;   // written since, of a record longer than the buffer
  std::unique_ptr<char[]> buffer_;  // whole records not yet in the file, reserved at opening
  std::size_t pending_ = 0;         // bytes of them
  long pending_records_ = 0;        // records of them
  std::string failure_;
  long failure_order_ = 0;  // among the failures of the program, from 1
  void write_out(const char* data, std::size_t n, long records);
  void fail(std::string report);
};

// The failures of the files, one line each ("path: cannot write record N
// (reason)"), in the order they failed; "" when every file holds all its
// records (nothing is allocated then).
std::string failure_report(std::span<OutputFile* const> files);

// The file layer's stop after failed writes: what() is failure_report() of
// the files, every file named that holds fewer records than were written to
// it.
struct WriteFailures : FileError {
  using FileError::FileError;
};

// Raises WriteFailures when a file has failed; returns at once, allocating
// nothing, when none has.
void raise_failures(std::span<OutputFile* const> files);

// Formats the values by the description into records and hands them to out.
void put_items(Sink& out, std::string_view fmt, std::span<const Item> items);

template <class... Args>
void put(Sink& out, std::string_view fmt, const Args&... args) {
  if constexpr (sizeof...(Args) == 0) {
    put_items(out, fmt, {});
  } else {
    const Item items[] = {item(args)...};
    put_items(out, fmt, items);
  }
}

// The same, into a string (records joined by '\n'), for messages and tests.
std::string format_items(std::string_view fmt, std::span<const Item> items);
template <class... Args>
std::string format(std::string_view fmt, const Args&... args) {
  if constexpr (sizeof...(Args) == 0) {
    return format_items(fmt, {});
  } else {
    const Item items[] = {item(args)...};
    return format_items(fmt, items);
  }
}

// Free-format console line: one blank, then the text.
void say(std::string_view text);
// Free-format write without items: an empty line.
void say_empty();
// The console text of a free-format line (" " + text), for stop messages.
std::string free_line(std::string_view text);

// The longest record any input of the model may hold (the longest of the
// formats is a few hundred characters): a longer one is a file error.
constexpr std::size_t kMaxRecord = 65536;

// An input file read record by record from its beginning. Opening a file that
// does not exist or cannot be read, or a directory, raises FileError.
class InputFile {
 public:
  explicit InputFile(std::string path);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // Reads the next record(s) by the description into the values.
  // A field that is not a number, a number too large to hold (1e999), or an
  // end of file raises FileError with the file, the record number, the
  // field's columns and the text found.
  template <class... Args>
  void get(std::string_view fmt, Args&&... args) {
    const Item items[] = {item(args)...};
    get_items(fmt, items);
  }
  void get_items(std::string_view fmt, std::span<const Item> items);
  // Reads the next record whole (without its line end); FileError at end of
  // file, for a record longer than kMaxRecord characters, for a file whose
  // lines end in CR alone and for a failed read.
  std::string line();

  void close();
  const std::string& path() const { return path_; }
  int records_read() const { return record_; }
  // The file opened.
  const FileIdentity& identity() const { return identity_; }

 private:
  std::string path_;
  FileIdentity identity_;
  std::FILE* fp_ = nullptr;
  int record_ = 0;
  std::string buf_;
};


// The one free-format numeric read from the keyboard. An empty or unreadable
// answer, or no answer within kMaxRecord characters, raises FileError naming
// the keyboard.
double read_keyboard_number(std::istream& in);

}  // namespace wt::rec
