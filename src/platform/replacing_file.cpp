/*
 * Replaces a file's contents by writing them to a temporary file beside it and renaming that over
 * the target on Commit, so the target is never left half written. Open must succeed first: it
 * fixes the mode to give the result and creates the temporary with mkstemp. Write buffers text and
 * flushes every 64 KiB, and Commit flushes, sets the mode, syncs, closes and renames. The first
 * error is kept in FError, later writes are dropped after it, and every failure path and the
 * destructor unlink the temporary.
 */
#include "platform/replacing_file.h"

#include "platform/atomic_file.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace trawler::platform {

namespace {

// 65536 bytes; Write flushes as soon as the buffer reaches this size.
constexpr std::size_t kFlushSize = std::size_t{1} << 16;

mode_t NewFileMode() {
  // umask can only be read by setting it; the core runs on one thread.
  const mode_t mask = ::umask(0077);
  ::umask(mask);
  // With a umask of 022 this gives 0644. mkstemp creates the file 0600, so Commit applies this
  // mode with fchmod.
  return 0666 & ~mask;
}

}  // namespace

ReplacingFile::ReplacingFile(std::filesystem::path target) : FTarget(std::move(target)) {}

ReplacingFile::~ReplacingFile() { Discard(); }

void ReplacingFile::Fail(const std::string &what, int error_number) {
  // Only the first error is kept, so failures during cleanup never hide the cause.
  if (!FError.empty()) return;
  FError = what + " " + FTarget.string() + ": " + std::strerror(error_number);
}

void ReplacingFile::Discard() {
  if (FFd >= 0) ::close(FFd);
  FFd = -1;
  // Discard can run twice: Commit clears FTemp on success, so the destructor then unlinks nothing.
  if (!FTemp.empty()) ::unlink(FTemp.c_str());
  FTemp.clear();
}

bool ReplacingFile::Open() {
  struct stat existing;
  if (::stat(FTarget.c_str(), &existing) == 0) {
    // Any target that is not a regular file, not only a directory, is reported with EISDIR.
    if (!S_ISREG(existing.st_mode)) {
      Fail("Cannot replace", EISDIR);
      return false;
    }
    // Keeps the existing file's permission bits, including setuid and sticky, for the replacement.
    FMode = existing.st_mode & 07777;
  } else {
    FMode = NewFileMode();
  }
  RemoveStaleTemporaries(FTarget);
  // mkstemp fills in the six X's in place, so the temporary lives in the target's directory, which
  // rename needs.
  std::string temp = FTarget.string() + ".XXXXXX";
  FFd = ::mkstemp(temp.data());
  if (FFd < 0) {
    Fail("Cannot create", errno);
    return false;
  }
  FTemp = std::move(temp);
  return true;
}

bool ReplacingFile::Flush() {
  std::string_view rest = FBuffer;
  while (!rest.empty()) {
    const ssize_t written = ::write(FFd, rest.data(), rest.size());
    if (written < 0) {
      // A write cut short by a signal is retried, and a partial write only advances past the bytes
      // written.
      if (errno == EINTR) continue;
      Fail("Cannot write", errno);
      return false;
    }
    rest.remove_prefix(static_cast<std::size_t>(written));
  }
  FBuffer.clear();
  return true;
}

void ReplacingFile::Write(std::string_view text) {
  // Before a successful Open or after an error, text is dropped; Commit reports it.
  if (FFd < 0 || Failed()) return;
  FBuffer.append(text);
  if (FBuffer.size() >= kFlushSize) Flush();
}

bool ReplacingFile::Commit() {
  // EBADF only stands in when no earlier error exists, so Commit without Open still yields a
  // message.
  if (FFd < 0 || Failed()) {
    Discard();
    if (!Failed()) Fail("Cannot write", EBADF);
    return false;
  }
  if (!Flush()) {
    Discard();
    return false;
  }
  if (::fchmod(FFd, FMode) != 0 || ::fsync(FFd) != 0) {
    Fail("Cannot write", errno);
    Discard();
    return false;
  }
  const int fd = FFd;
  // FFd is reset before close, so a failed close is not closed again by Discard.
  FFd = -1;
  if (::close(fd) != 0) {
    Fail("Cannot write", errno);
    Discard();
    return false;
  }
  if (::rename(FTemp.c_str(), FTarget.c_str()) != 0) {
    Fail("Cannot replace", errno);
    Discard();
    return false;
  }
  FTemp.clear();
  return true;
}

}  // namespace trawler::platform
