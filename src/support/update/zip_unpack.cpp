/*
 * Unpacks a zip archive with libzip in two passes over its entries. The first pass checks every
 * entry's size, name and Unix type and returns an error at the first refusal, so a refused archive
 * writes nothing. The second pass creates folders, writes each file into a new temporary file
 * beside its target, sets its permissions and renames it into place, reporting progress after each
 * file.
 */
#include "support/update/zip_unpack.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <memory>
#include <system_error>

namespace trawler::update {

namespace fs = std::filesystem;

namespace {

struct ZipCloser {
  void operator()(zip_t *z) const { zip_discard(z); }
};
using ZipPtr = std::unique_ptr<zip_t, ZipCloser>;

ZipPtr OpenArchive(const fs::path &archive, std::string &error) {
  int err = 0;
  zip_t *z = zip_open(archive.c_str(), ZIP_RDONLY, &err);
  if (!z) {
    zip_error_t ze;
    zip_error_init_with_code(&ze, err);
    error = zip_error_strerror(&ze);
    zip_error_fini(&ze);
  }
  return ZipPtr(z);
}

// Backslashes become slashes, so a name such as a\..\b is checked as a/../b.
std::string Normalized(std::string name) {
  for (char &c : name)
    if (c == '\\') c = '/';
  return name;
}

// Unix file type and permission bits of an entry, when the archive was
// made on a system that records them; 0 otherwise.
mode_t UnixMode(zip_t *z, zip_uint64_t i) {
  zip_uint8_t opsys = 0;
  zip_uint32_t attr = 0;
  if (zip_file_get_external_attributes(z, i, 0, &opsys, &attr) != 0) return 0;
  // The upper 16 bits of a Unix-made entry's external attributes hold its st_mode; entries from
  // other systems give 0, which later passes as a plain file written with mode 0644.
  return opsys == ZIP_OPSYS_UNIX ? static_cast<mode_t>(attr >> 16) : 0;
}

}  // namespace

bool IsSafeEntryName(const std::string &raw) {
  const std::string name = Normalized(raw);
  if (name.empty() || name.front() == '/') return false;
  if (name.size() >= 2 && name[1] == ':') return false;  // a drive letter
  if (name.find('\0') != std::string::npos) return false;
  size_t start = 0;
  // Testing while start <= size also checks the last part after the final slash; only a part that
  // is exactly ".." is refused, so "a/.." fails while "..a" passes.
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    if (name.compare(start, end - start, "..") == 0 && end - start == 2) return false;
    start = end + 1;
  }
  return true;
}

std::vector<std::string> ZipEntryNames(const fs::path &archive) {
  std::string error;
  ZipPtr z = OpenArchive(archive, error);
  std::vector<std::string> names;
  if (!z) return names;
  const zip_int64_t n = zip_get_num_entries(z.get(), 0);
  for (zip_int64_t i = 0; i < n; ++i)
    if (const char *name = zip_get_name(z.get(), static_cast<zip_uint64_t>(i), 0))
      names.emplace_back(name);
  return names;
}

UnpackResult UnpackZip(const fs::path &archive, const fs::path &destination,
                       const std::function<void(int)> &onProgress, std::uint64_t maxUnpackedBytes) {
  UnpackResult r;
  ZipPtr z = OpenArchive(archive, r.Error);
  if (!z) return r;
  const zip_int64_t n = zip_get_num_entries(z.get(), 0);
  if (n <= 0) {
    r.Error = "the archive holds no entries";
    return r;
  }
  // Check everything first: a refused archive writes nothing.
  std::uint64_t total = 0;
  for (zip_int64_t i = 0; i < n; ++i) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(z.get(), static_cast<zip_uint64_t>(i), 0, &st) != 0 ||
        !(st.valid & ZIP_STAT_SIZE)) {
      r.Error = "unreadable entry";
      return r;
    }
    total += st.size;
    if (st.size > maxUnpackedBytes || total > maxUnpackedBytes) {
      r.Error = "refused archive that unpacks to more than " + std::to_string(maxUnpackedBytes) +
                " bytes";
      return r;
    }
    const char *name = zip_get_name(z.get(), static_cast<zip_uint64_t>(i), 0);
    if (!name) {
      r.Error = "unreadable entry name";
      return r;
    }
    // The name is recorded before it is checked, so a refused name still appears as the last item
    // of Entries.
    r.Entries.emplace_back(name);
    if (!IsSafeEntryName(name)) {
      r.Error = std::string("refused entry name ") + name;
      return r;
    }
    const mode_t mode = UnixMode(z.get(), static_cast<zip_uint64_t>(i));
    const mode_t type = mode & S_IFMT;
    // Type 0 means no Unix mode was recorded and is accepted; links, devices, pipes and sockets
    // are refused.
    if (type != 0 && type != S_IFREG && type != S_IFDIR) {
      r.Error = std::string("refused entry that is not a plain file: ") + name;
      return r;
    }
  }
  std::error_code ec;
  fs::create_directories(destination, ec);
  for (zip_int64_t i = 0; i < n; ++i) {
    const auto index = static_cast<zip_uint64_t>(i);
    const std::string name = Normalized(r.Entries[static_cast<size_t>(i)]);
    const fs::path target = destination / fs::path(name).relative_path();
    // A name ending in "/" is a folder entry; the first pass refused empty names, so back() always
    // has a character.
    if (name.back() == '/') {
      fs::create_directories(target, ec);
      if (ec) {
        r.Error = "cannot create folder " + target.string() + ": " + ec.message();
        return r;
      }
      continue;
    }
    fs::create_directories(target.parent_path(), ec);
    // A link already standing at the target must not redirect the write.
    if (fs::is_symlink(target, ec)) {
      r.Error = "refused to write through the symbolic link " + target.string();
      return r;
    }
    mode_t perms = UnixMode(z.get(), index) & 0777;
    if (perms == 0) perms = 0644;
    // Example: a recorded 0777 becomes 0755 and 0666 becomes 0644; set-uid, set-gid and sticky
    // bits were already dropped by the 0777 mask.
    perms &= 0755;  // never writable by others through an update
    const fs::path temp = target.parent_path() / (".unpack-" + std::to_string(::getpid()) + "-" +
                                                  target.filename().string());
    const int fd =
        ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
      r.Error = "cannot create file " + temp.string();
      return r;
    }
    zip_file_t *zf = zip_fopen_index(z.get(), index, 0);
    bool ok = zf != nullptr;
    char buf[65536];
    while (ok) {
      const zip_int64_t got = zip_fread(zf, buf, sizeof buf);
      if (got < 0) ok = false;
      if (got <= 0) break;
      const char *p = buf;
      zip_int64_t left = got;
      while (left > 0) {
        const ssize_t w = ::write(fd, p, static_cast<size_t>(left));
        if (w <= 0) {
          ok = false;
          break;
        }
        p += w;
        left -= w;
      }
    }
    if (zf && zip_fclose(zf) != 0) ok = false;  // a bad checksum shows here
    if (::fchmod(fd, perms) != 0) ok = false;
    if (::close(fd) != 0) ok = false;
    if (!ok) {
      fs::remove(temp, ec);
      r.Error = "cannot unpack " + name;
      return r;
    }
    fs::rename(temp, target, ec);
    if (ec) {
      fs::remove(temp, ec);
      r.Error = "cannot replace " + target.string();
      return r;
    }
    // Percent is counted by entry index: with 4 file entries the reports are 25, 50, 75 and 100,
    // while folder entries send none because they continue earlier.
    if (onProgress) onProgress(static_cast<int>((i + 1) * 100 / n));
  }
  r.Ok = true;
  return r;
}

}  // namespace trawler::update
