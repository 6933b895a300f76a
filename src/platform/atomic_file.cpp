#include "platform/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace trawler::platform {

namespace {

bool WriteAll(int fd, std::string_view content) {
  while (!content.empty()) {
    const ssize_t written = ::write(fd, content.data(), content.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    content.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

mode_t CurrentUmask() {
  // Read from /proc so that no other thread sees a changed umask; setting
  // and restoring it is the fallback for kernels without the field.
  std::FILE *status = std::fopen("/proc/self/status", "re");
  if (status) {
    char line[256];
    unsigned mask;
    while (std::fgets(line, sizeof line, status)) {
      if (std::sscanf(line, "Umask: %o", &mask) == 1) {
        std::fclose(status);
        return static_cast<mode_t>(mask & 0777);
      }
    }
    std::fclose(status);
  }
  const mode_t mask = ::umask(0077);
  ::umask(mask);
  return mask;
}

}  // namespace

bool WriteFileAtomically(const std::filesystem::path &file, std::string_view content,
                         std::string *error) {
  const auto fail = [&](const std::string &what, int number) {
    if (error) *error = what + ": " + std::strerror(number);
    return false;
  };
  struct stat existing;
  const bool exists = ::stat(file.c_str(), &existing) == 0;
  if (exists && !S_ISREG(existing.st_mode)) return fail(file.string(), EISDIR);
  const mode_t mode = exists ? (existing.st_mode & 07777) : (0666 & ~CurrentUmask());
  RemoveStaleTemporaries(file);

  std::string temp = file.string() + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return fail(file.string(), errno);
  int number = 0;
  if (::fchmod(fd, mode) != 0 || !WriteAll(fd, content) || ::fsync(fd) != 0) number = errno;
  if (::close(fd) != 0 && number == 0) number = errno;
  if (number == 0 && ::rename(temp.c_str(), file.c_str()) == 0) return true;
  if (number == 0) number = errno;
  ::unlink(temp.c_str());
  return fail(file.string(), number);
}

void RemoveStaleTemporaries(const std::filesystem::path &target, std::chrono::seconds age) {
  const std::filesystem::path folder =
      target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
  const std::string prefix = target.filename().string() + ".";
  if (prefix.size() == 1) return;
  DIR *dir = ::opendir(folder.c_str());
  if (!dir) return;
  const std::time_t before = std::time(nullptr) - static_cast<std::time_t>(age.count());
  while (const dirent *entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    // mkstemp's six characters, letters and digits only.
    if (name.size() != prefix.size() + 6 || name.substr(0, prefix.size()) != prefix) continue;
    // mkstemp mixes cases and digits; a name a person gives ("backup", "202401") does not.
    bool alnum = true, upper = false, lower = false, digit = false;
    for (const char c : name.substr(prefix.size())) {
      upper = upper || (c >= 'A' && c <= 'Z');
      lower = lower || (c >= 'a' && c <= 'z');
      digit = digit || (c >= '0' && c <= '9');
      alnum = alnum && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'));
    }
    if (!alnum || !(upper || (digit && lower))) continue;
    const std::filesystem::path path = folder / std::string(name);
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_mtime < before)
      ::unlink(path.c_str());
  }
  ::closedir(dir);
}

bool ReadWholeFile(const std::filesystem::path &file, std::string &content, std::size_t limit) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  std::string data;
  char buffer[65536];
  bool ok = true;
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 || data.size() + static_cast<std::size_t>(got) > limit) {
      ok = false;
      break;
    }
    if (got == 0) break;
    data.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  if (ok) content = std::move(data);
  return ok;
}

}  // namespace trawler::platform
