/*
 * Each PackDirs object owns one temporary directory under /tmp, created in the constructor and
 * removed, with everything in it, by the destructor. CopyFixture fills it with fixture packs. The
 * static Write and Read helpers handle whole files in binary mode, so tests can inspect exactly
 * what a pack selection wrote. Copying is deleted because two owners would remove the same tree.
 */
#pragma once

// A private temporary directory per test, into which the packs of
// tests/fixtures/lang are copied so that tests may complete their files.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

class PackDirs {
 public:
  PackDirs() {
    // mkdtemp replaces the six X with a unique suffix and creates the directory with access for
    // its owner only. It writes into the buffer, hence a char array and not a literal.
    char pattern[] = "/tmp/lang_test_XXXXXX";
    root_ = ::mkdtemp(pattern);
    // Others get read and search rights, so a test running under another effective user can still
    // reach the packs inside.
    std::filesystem::permissions(
        root_, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                   std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                   std::filesystem::perms::others_exec);
  }
  ~PackDirs() {
    // The error_code overload keeps a failed removal from throwing out of a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  PackDirs(const PackDirs &) = delete;
  PackDirs &operator=(const PackDirs &) = delete;

  const std::filesystem::path &Root() const { return root_; }

  // Copies fixture pack `name` to <root>/<area>/<as>.
  std::filesystem::path CopyFixture(const std::string &name, const std::string &area,
                                    const std::string &as = {}) {
    // An empty `as` keeps the fixture's own directory name.
    std::filesystem::path target = root_ / area / (as.empty() ? name : as);
    std::filesystem::create_directories(target.parent_path());
    std::filesystem::copy(std::filesystem::path(TRAWLER_TEST_DIR) / "fixtures" / "lang" / name,
                          target, std::filesystem::copy_options::recursive);
    return target;
  }

  static void Write(const std::filesystem::path &file, const std::string &content) {
    std::filesystem::create_directories(file.parent_path());
    // Binary mode keeps CR bytes and non-UTF-8 text exactly as given. Parent directories are
    // created first, so any depth works.
    std::ofstream(file, std::ios::binary) << content;
  }
  static std::string Read(const std::filesystem::path &file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
  }

 private:
  std::filesystem::path root_;
};
