/*
 * Tests WriteFileAtomically and ReadWholeFile inside a ScratchDir. A rewrite keeps the permission
 * bits of the file it replaces, and a read over a size limit fails without touching the output.
 * Failed writes and reads leave the target as it was. Counting directory entries shows that no
 * temporary file stays behind.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <sys/stat.h>

#include "platform/atomic_file.h"
#include "scratch_dir.h"

using namespace trawler::platform;
namespace fs = std::filesystem;

namespace {

// Returns only the permission bits, or 0 when stat fails.
mode_t ModeOf(const fs::path &file) {
  struct stat st;
  return ::stat(file.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0;
}

TEST(AtomicFile, ReplacesContentsKeepingTheMode) {
  ScratchDir dir;
  // umask 027 makes a new file's mode predictable. The old mask is restored before the reads.
  const mode_t old = ::umask(027);
  const fs::path file = dir.Path() / "out.txt";
  ASSERT_TRUE(WriteFileAtomically(file, "first"));
  EXPECT_EQ(ModeOf(file), 0640u);  // a new file: 0666 less the umask
  ASSERT_EQ(::chmod(file.c_str(), 0604), 0);
  ASSERT_TRUE(WriteFileAtomically(file, std::string("second\0line", 11)));
  EXPECT_EQ(ModeOf(file), 0604u);
  ::umask(old);

  std::string read;
  ASSERT_TRUE(ReadWholeFile(file, read));
  EXPECT_EQ(read, std::string("second\0line", 11));
  // A limit of 5 is below the 11 stored bytes, so the read fails and read keeps its previous
  // contents.
  EXPECT_FALSE(ReadWholeFile(file, read, 5));  // over the limit
  EXPECT_EQ(read, std::string("second\0line", 11));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), {}), 1);
}

TEST(AtomicFile, FailuresLeaveTheTargetAlone) {
  ScratchDir dir;
  const fs::path folder = dir.Path() / "folder";
  fs::create_directory(folder);
  // Writing onto a directory fails and leaves the directory in place.
  EXPECT_FALSE(WriteFileAtomically(folder, "x"));
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_FALSE(WriteFileAtomically(dir.Path() / "missing" / "x.txt", "x"));
  std::string read = "unchanged";
  EXPECT_FALSE(ReadWholeFile(dir.Path() / "none.txt", read));
  EXPECT_EQ(read, "unchanged");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), {}), 1);
}

}  // namespace
