// The Debian package made from the built tree (made once before these tests run, see
// make_package.cmake): its name and dependencies, its contents, what Debian's checkers say
// of it and of its desktop files, and an installed copy, unpacked into a scratch root and
// run with an empty home.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/registry.h"
#include "support/settings/defaults_list.h"

namespace {

namespace fs = std::filesystem;

// The parent of the test folder is the source tree, where the sites, languages, icons and docs the
// package must match are read from.
const fs::path kSourceDir = fs::path(TRAWLER_TEST_DIR).parent_path();
// The folder the package build writes its .deb files into.
const fs::path kPackageDir = fs::path(TRAWLER_BINARY_DIR) / "package";

// Code stays -1 when Exec could not make its output files or the program did not exit on its own.
struct Outcome {
  int Code = -1;
  std::string Out, Err;
};

// A file that cannot be opened gives an empty string.
std::string ReadFile(const fs::path &p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Splits at newlines; a last line without one is still kept, and empty text gives no lines.
std::vector<std::string> Lines(const std::string &text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Runs a program (found on PATH) with the given environment additions, or with exactly the
// given environment when `clean`, in `cwd` (or here).
Outcome Exec(const std::vector<std::string> &argv,
             const std::map<std::string, std::string> &env = {}, bool clean = false,
             const fs::path &cwd = {}) {
  // mkstemp replaces the six X's and opens the files; the names are kept so the parent can read
  // and unlink them once the child has ended.
  char outName[] = "/tmp/trawler-pkg-out-XXXXXX", errName[] = "/tmp/trawler-pkg-err-XXXXXX";
  const int out = ::mkstemp(outName), err = ::mkstemp(errName);
  Outcome run;
  // If either file could not be made nothing is run and Code stays -1.
  if (out < 0 || err < 0) return run;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out, 1);
    ::dup2(err, 2);
    // Standard input comes from /dev/null so a tool that asks for input gets end of file instead
    // of waiting.
    const int devnull = ::open("/dev/null", O_RDONLY);
    if (devnull >= 0) ::dup2(devnull, 0);
    // A folder that cannot be entered ends the child with 126, before the environment is touched.
    if (!cwd.empty() && ::chdir(cwd.c_str()) != 0) ::_exit(126);
    // With clean the environment is emptied first, so the program sees only the given variables;
    // otherwise they are added to, or replace, the inherited ones.
    if (clean) ::clearenv();
    for (const auto &[name, value] : env) ::setenv(name.c_str(), value.c_str(), 1);
    std::vector<char *> args;
    // execvp takes non-const pointers; the strings themselves are not changed.
    for (const auto &a : argv) args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  // The parent waits for the child before reading, so both files hold the whole output.
  int status = 0;
  ::waitpid(pid, &status, 0);
  ::close(out);
  ::close(err);
  // A child ended by a signal counts as -1, as does one that never started.
  run.Code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.Out = ReadFile(outName);
  run.Err = ReadFile(errName);
  ::unlink(outName);
  ::unlink(errName);
  return run;
}

// Only trailing newlines and spaces go; leading ones and tabs stay.
std::string Trim(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
  return s;
}

// Width and height from a PNG's header; {0, 0} when it is not a PNG.
std::pair<std::uint32_t, std::uint32_t> PngSize(const fs::path &file) {
  // A PNG starts with the eight-byte signature, then the first chunk's length and its type, which
  // must be IHDR; width and height follow at bytes 16 and 20, so 24 bytes are needed.
  const std::string data = ReadFile(file);
  if (data.size() < 24 || data.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 ||
      data.compare(12, 4, "IHDR") != 0)
    return {0, 0};
  // Reads four bytes as a big-endian number: 00 00 00 30 gives 48.
  auto big = [&](std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(data[at + i]);
    return v;
  };
  return {big(16), big(20)};
}

// Every file below `root`, as paths relative to it.
std::set<std::string> FilesBelow(const fs::path &root) {
  // An error, a missing root among them, ends the walk quietly: a missing folder gives an empty
  // set.
  std::set<std::string> files;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
    if (!it->is_directory()) files.insert(fs::relative(it->path(), root).string());
  return files;
}

// Path, size and modification time of everything below `root`: a run that changes nothing
// leaves the same picture.
std::map<std::string, std::string> Snapshot(const fs::path &root) {
  std::map<std::string, std::string> picture;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    struct stat st;
    // lstat describes a symbolic link itself, not its target; an entry that vanished during the
    // walk is skipped.
    if (::lstat(it->path().c_str(), &st) != 0) continue;
    // Mode (which includes the file type), size and modification time to the nanosecond, so even
    // rewriting a file with the same contents changes the picture.
    picture[fs::relative(it->path(), root).string()] =
        std::to_string(st.st_mode) + " " + std::to_string(st.st_size) + " " +
        std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
  }
  return picture;
}

// A uniquely named folder below the system's temporary folder, removed with all it holds when the
// object goes.
class ScratchDir {
 public:
  ScratchDir() {
    FPath = fs::temp_directory_path() / ("trawler-package-" + std::to_string(::getpid()) + "-" +
                                         std::to_string(std::random_device{}()));
    fs::create_directories(FPath);
  }
  ~ScratchDir() {
    std::error_code ec;
    fs::remove_all(FPath, ec);
  }
  const fs::path &Path() const { return FPath; }

 private:
  fs::path FPath;
};

// dpkg's own name for the machine's architecture, with the trailing newline trimmed.
std::string Architecture() { return Trim(Exec({"dpkg", "--print-architecture"}).Out); }

fs::path PackageFile() {
  // Debian's file name pattern: name, version and architecture joined by underscores.
  return kPackageDir / ("trawler_" + std::string(TRAWLER_VERSION) + "_" + Architecture() + ".deb");
}

class Package : public ::testing::Test {
 protected:
  void SetUp() override {
    deb_ = PackageFile();
    // The package is made before the tests run; an ASSERT in SetUp keeps the test body from
    // running.
    ASSERT_TRUE(fs::exists(deb_)) << deb_ << " was not made";
    root_ = scratch_.Path() / "root";
    // dpkg-deb -x only unpacks the files into root_: no maintainer scripts run and the system's
    // package database is left alone.
    const Outcome unpack = Exec({"dpkg-deb", "-x", deb_.string(), root_.string()});
    ASSERT_EQ(unpack.Code, 0) << unpack.Err;
  }
  fs::path Installed(const std::string &path) const {
    // relative_path drops the leading slash; joining an absolute path to root_ would otherwise
    // give that absolute path itself.
    return root_ / fs::path(path).relative_path();
  }

  ScratchDir scratch_;
  fs::path deb_, root_;
};

TEST_F(Package, NameVersionAndDependencies) {
  // dpkg-deb -f prints each named field as a "Name: value" line.
  const Outcome fields =
      Exec({"dpkg-deb", "-f", deb_.string(), "Package", "Version", "Architecture", "Depends"});
  ASSERT_EQ(fields.Code, 0) << fields.Err;
  EXPECT_NE(fields.Out.find("Package: trawler\n"), std::string::npos) << fields.Out;
  EXPECT_NE(fields.Out.find("Version: " + std::string(TRAWLER_VERSION) + "\n"), std::string::npos)
      << fields.Out;
  EXPECT_NE(fields.Out.find("Architecture: " + Architecture() + "\n"), std::string::npos)
      << fields.Out;
  // The libraries the programs are linked with, as dpkg-shlibdeps names them: with a
  // lowest version each.
  for (const char *library : {"libc6 (>=", "libcurl4 (>=", "libsqlite3-0 (>=", "libpcre2-8-0 (>=",
                              "libqt6widgets6 (>=", "libqt6network6 (>=", "libicu72 (>="})
    EXPECT_NE(fields.Out.find(library), std::string::npos) << library << " in\n" << fields.Out;
  // Qt's translations, which the program loads for the chosen language.
  EXPECT_NE(fields.Out.find("qt6-translations-l10n"), std::string::npos) << fields.Out;
}

TEST_F(Package, HoldsExactlyTheExpectedFiles) {
  std::set<std::string> expected = {
      "/usr/bin/trawler",
      "/usr/bin/trawler-cli",
      "/usr/share/applications/trawler.desktop",
      "/usr/share/mime/packages/trawler.xml",
      "/usr/share/metainfo/" TRAWLER_APP_ID ".metainfo.xml",
      "/usr/share/man/man1/trawler.1.gz",
      "/usr/share/man/man1/trawler-cli.1.gz",
      "/usr/share/bash-completion/completions/trawler-cli",
      "/usr/share/doc/trawler/copyright",
      "/usr/share/doc/trawler/changelog.gz",
  };
  // Every file under the source's sites, languages and hicolor icon folders has to be installed at
  // the same relative path, so a file added there must also reach the package.
  for (const std::string &file : FilesBelow(kSourceDir / "sites"))
    expected.insert("/usr/share/trawler/sites/" + file);
  for (const std::string &file : FilesBelow(kSourceDir / "languages"))
    expected.insert("/usr/share/trawler/languages/" + file);
  for (const std::string &file : FilesBelow(kSourceDir / "data" / "icons" / "hicolor"))
    expected.insert("/usr/share/icons/hicolor/" + file);

  const Outcome listing = Exec({"dpkg-deb", "-c", deb_.string()});
  ASSERT_EQ(listing.Code, 0) << listing.Err;
  std::set<std::string> files;
  // "-rw-r--r-- root/root  1234 2026-01-01 00:00 ./usr/share/..."
  const std::regex entry(R"(^([-dl])([-rwxsStT]{9}) (\S+) +\d+ \S+ \S+ \.(/.*?)/?$)");
  for (const std::string &line : Lines(listing.Out)) {
    std::smatch m;
    // A line the pattern does not match stops the test, so a change in the listing's format shows
    // at once.
    ASSERT_TRUE(std::regex_match(line, m, entry)) << line;
    EXPECT_EQ(m[3], "root/root") << line;
    const std::string path = m[4];
    // Directories must be rwxr-xr-x but are not compared with the expected files.
    if (m[1] == "d") {
      EXPECT_EQ(m[2], "rwxr-xr-x") << line;
      continue;
    }
    files.insert(path);
    // Files under /usr/bin are executable; every other file is rw-r--r--.
    EXPECT_EQ(m[2], path.rfind("/usr/bin/", 0) == 0 ? "rwxr-xr-x" : "rw-r--r--") << line;
  }
  // Checked both ways: a missing file and an extra file each fail.
  for (const auto &file : expected) EXPECT_TRUE(files.count(file)) << "missing: " << file;
  for (const auto &file : files) EXPECT_TRUE(expected.count(file)) << "not expected: " << file;
}

TEST_F(Package, DesktopEntryValidatesAndNamesWhatThePackageHolds) {
  const fs::path entry = Installed("/usr/share/applications/trawler.desktop");
  const Outcome check = Exec({"desktop-file-validate", entry.string()});
  EXPECT_EQ(check.Code, 0);
  EXPECT_EQ(check.Out + check.Err, "");  // no warnings or hints either

  const std::string text = ReadFile(entry);
  // %f lets the desktop pass one file to open.
  EXPECT_NE(text.find("\nExec=trawler %f\n"), std::string::npos) << text;
  EXPECT_TRUE(fs::exists(Installed("/usr/bin/trawler")));
  EXPECT_NE(text.find("\nIcon=trawler\n"), std::string::npos) << text;
  EXPECT_TRUE(fs::exists(Installed("/usr/share/icons/hicolor/scalable/apps/trawler.svg")));
  EXPECT_NE(text.find("\nMimeType=application/x-trawler-results;"
                      "application/x-trawler-old-results;\n"),
            std::string::npos)
      << text;
}

TEST_F(Package, MimeEntryGivesBothFileTypesTheirGlobsAndIcons) {
  const fs::path entry = Installed("/usr/share/mime/packages/trawler.xml");
  const Outcome lint = Exec({"xmllint", "--noout", entry.string()});
  EXPECT_EQ(lint.Code, 0) << lint.Err;

  // The database the desktop builds from it, built here in a folder of its own.
  const fs::path mime = scratch_.Path() / "mime";
  fs::create_directories(mime / "packages");
  // Only this package's entry goes into the scratch database, so its results hold nothing from
  // other packages.
  fs::copy_file(entry, mime / "packages" / "trawler.xml");
  const Outcome update =
      Exec({"update-mime-database", mime.string()}, {{"XDG_DATA_DIRS", scratch_.Path().string()}});
  ASSERT_EQ(update.Code, 0) << update.Err;
  // update-mime-database must succeed without a word on stderr.
  EXPECT_EQ(update.Err, "");
  const std::string globs = ReadFile(mime / "globs2"), icons = ReadFile(mime / "icons"),
                    roots = ReadFile(mime / "XMLnamespaces");
  const struct {
    const char *Type, *Glob, *Icon;
  } types[] = {
      {"application/x-trawler-results", "*.twf", "application-x-trawler-results"},
      {"application/x-trawler-old-results", "*.twr", "application-x-trawler-old-results"},
  };
  for (const auto &t : types) {
    // globs2 lines start with a weight; looking for ":type:glob" accepts any weight.
    EXPECT_NE(globs.find(std::string(":") + t.Type + ":" + t.Glob + "\n"), std::string::npos)
        << globs;
    // The icons file maps a type to its icon name, one "type:icon" per line.
    EXPECT_NE(icons.find(std::string(t.Type) + ":" + t.Icon + "\n"), std::string::npos) << icons;
    EXPECT_TRUE(fs::exists(
        Installed("/usr/share/icons/hicolor/scalable/mimetypes/" + std::string(t.Icon) + ".svg")))
        << t.Icon;
    EXPECT_TRUE(fs::exists(
        Installed("/usr/share/icons/hicolor/48x48/mimetypes/" + std::string(t.Icon) + ".png")))
        << t.Icon;
  }
  // A result set is known by its root element too, whatever its name.
  EXPECT_NE(roots.find(" twr application/x-trawler-results\n"), std::string::npos) << roots;
}

TEST_F(Package, IconsAreWhatTheirFoldersSay) {
  const fs::path hicolor = Installed("/usr/share/icons/hicolor");
  int pngs = 0;
  for (const std::string &file : FilesBelow(hicolor)) {
    const fs::path path = hicolor / file;
    // The first part of the relative path is the size folder; scalable icons must be SVG that
    // xmllint parses.
    const std::string size = fs::path(file).begin()->string();  // "48x48" or "scalable"
    if (size == "scalable") {
      EXPECT_EQ(path.extension(), ".svg") << file;
      const Outcome lint = Exec({"xmllint", "--noout", path.string()});
      EXPECT_EQ(lint.Code, 0) << file << ": " << lint.Err;
      continue;
    }
    EXPECT_EQ(path.extension(), ".png") << file;
    const auto [width, height] = PngSize(path);
    // A sized icon's PNG header must match its folder: a 48x48 folder needs width 48 and height
    // 48, giving "48x48".
    EXPECT_EQ(std::to_string(width) + "x" + std::to_string(height), size) << file;
    ++pngs;
  }
  EXPECT_GE(pngs, 8);
  // Software centres want the application's icon in 64x64 at least.
  EXPECT_TRUE(fs::exists(hicolor / "64x64/apps/trawler.png"));
  EXPECT_TRUE(fs::exists(hicolor / "128x128/apps/trawler.png"));
}

TEST_F(Package, MetainfoValidatesWithTheProgramsVersionAndScreenshots) {
  const fs::path metainfo = Installed("/usr/share/metainfo/" TRAWLER_APP_ID ".metainfo.xml");
  // --no-net keeps the validator offline and --pedantic turns on its finest remarks.
  const Outcome check =
      Exec({"appstreamcli", "validate", "--no-net", "--pedantic", metainfo.string()});
  EXPECT_EQ(check.Code, 0) << check.Out << check.Err;
  // Any error, warning or info line fails, so even pedantic remarks count here.
  for (const std::string &line : Lines(check.Out + check.Err))
    EXPECT_FALSE(line.rfind("E:", 0) == 0 || line.rfind("W:", 0) == 0 || line.rfind("I:", 0) == 0)
        << line;

  const std::string text = ReadFile(metainfo);
  EXPECT_NE(text.find("<release version=\"" TRAWLER_VERSION "\""), std::string::npos);
  EXPECT_NE(text.find("<launchable type=\"desktop-id\">trawler.desktop</launchable>"),
            std::string::npos);
  // Each screenshot is one of docs/, at the size the file has.
  const std::regex image(
      R"re(<image type="source" width="(\d+)" height="(\d+)">[^<]*/([^/<]+\.png)</image>)re");
  int screenshots = 0;
  // The groups are width, height and the file name at the end of the image's address; that name is
  // looked up in docs/ and its PNG header must give the same size.
  for (std::sregex_iterator it(text.begin(), text.end(), image), end; it != end; ++it) {
    const fs::path picture = kSourceDir / "docs" / (*it)[3].str();
    ASSERT_TRUE(fs::exists(picture)) << picture;
    const auto [width, height] = PngSize(picture);
    EXPECT_EQ(std::to_string(width), (*it)[1].str()) << picture;
    EXPECT_EQ(std::to_string(height), (*it)[2].str()) << picture;
    ++screenshots;
  }
  EXPECT_EQ(screenshots, 2);
}

TEST_F(Package, ManualPagesReadAndDocumentTheOptions) {
  const struct {
    const char *Page, *Program;
  } pages[] = {{"trawler.1.gz", "trawler"}, {"trawler-cli.1.gz", "trawler-cli"}};
  for (const auto &p : pages) {
    const fs::path page = Installed("/usr/share/man/man1/" + std::string(p.Page));
    // man -l reads the given file instead of searching the manual path; cat as pager and a fixed
    // width and locale keep the text plain and alike on each machine.
    const Outcome man =
        Exec({"man", "--warnings", "-l", page.string()},
             {{"MANWIDTH", "80"}, {"MANPAGER", "cat"}, {"PAGER", "cat"}, {"LC_ALL", "C.UTF-8"}});
    ASSERT_EQ(man.Code, 0) << p.Page << ": " << man.Err;
    // With --warnings, problems in the page's markup are reported on stderr, which must stay
    // empty.
    EXPECT_EQ(man.Err, "") << p.Page;
    // What the program itself says it takes is in its page.
    const Outcome help = Exec({Installed("/usr/bin/" + std::string(p.Program)).string(), "--help"});
    ASSERT_EQ(help.Code, 0);
    std::set<std::string> options;
    // An option is two dashes and a lower-case word, at a line's start or after a space or comma;
    // "--help" itself counts too.
    const std::regex option(R"((?:^|[ ,])(--[a-z][-a-z]*))");
    for (std::sregex_iterator it(help.Out.begin(), help.Out.end(), option), end; it != end; ++it)
      options.insert((*it)[1]);
    // At least five options guard against a help text the pattern did not match at all.
    EXPECT_GE(options.size(), 5u) << help.Out;
    // man renders "-" as a hyphen that may come out as U+2010; compare without formatting.
    std::string text;
    for (char c : man.Out)
      if (c != '\b') text += c;
    text = std::regex_replace(text, std::regex("\xe2\x80\x90|\xe2\x88\x92"), "-");
    // Every option the program's help names has to appear in its manual page.
    for (const auto &o : options) EXPECT_NE(text.find(o), std::string::npos) << p.Page << ": " << o;
    for (const char *section : {"NAME", "SYNOPSIS", "DESCRIPTION", "FILES", "SEE ALSO"})
      EXPECT_NE(text.find(section), std::string::npos) << p.Page << ": " << section;
    EXPECT_NE(text.find(TRAWLER_VERSION), std::string::npos) << p.Page;
  }
}

TEST_F(Package, LintianFindsNoErrorsOrWarnings) {
  const Outcome lintian = Exec({"lintian", "--no-cfg", "--display-info", deb_.string()});
  // The whole output is printed so the log shows what lintian said even when the test passes.
  std::cout << "lintian says:\n" << lintian.Out << lintian.Err << std::flush;
  // Errors and warnings fail; info lines are allowed here, unlike in the metainfo check.
  for (const std::string &line : Lines(lintian.Out + lintian.Err))
    EXPECT_FALSE(line.rfind("E:", 0) == 0 || line.rfind("W:", 0) == 0) << line;
  EXPECT_EQ(lintian.Code, 0);
}

// The installed programs, run from the scratch root with an empty home and nothing else of
// the user's: the environment a first start has.
class InstalledCopy : public Package {
 protected:
  void SetUp() override {
    Package::SetUp();
    // If unpacking failed root_ may be missing, so the folders are not made.
    if (HasFatalFailure()) return;
    // home, tmp and cwd start empty, so anything found in them later was written by the programs
    // run.
    for (const char *dir : {"home", "tmp", "cwd"}) fs::create_directories(scratch_.Path() / dir);
  }
  Outcome Program(const std::string &name, std::vector<std::string> args) {
    args.insert(args.begin(), Installed("/usr/bin/" + name).string());
    // The programs get a clean environment of just these four variables and run in the scratch
    // cwd, so no setting of whoever runs the tests reaches them.
    return Exec(args,
                {{"HOME", (scratch_.Path() / "home").string()},
                 {"TMPDIR", (scratch_.Path() / "tmp").string()},
                 {"PATH", "/usr/bin:/bin"},
                 {"LANG", "C.UTF-8"}},
                true, scratch_.Path() / "cwd");
  }
};

TEST_F(InstalledCopy, SearchesWithTheInstalledSitesAndWritesOnlyBelowHome) {
  // One installed site file taken away: the listing then shows that the copy read its own
  // sites, not the source tree's nor another installed copy's.
  const fs::path sites = Installed("/usr/share/trawler/sites");
  std::set<std::string> files = FilesBelow(sites);
  ASSERT_GE(files.size(), 2u);
  // The last name in sorted order is taken away; at least two files are needed so one remains to
  // list.
  const std::string removed = *files.rbegin();
  fs::remove(sites / removed);
  const fs::path reference = scratch_.Path() / "reference-sites";
  // The reference folder is the source sites less the same file.
  fs::copy(kSourceDir / "sites", reference, fs::copy_options::recursive);
  fs::remove(reference / removed);
  // The build tree's CLI lists the reference folder with a profile of its own; the installed copy,
  // given no --sites, must print the same.
  const Outcome expected =
      Exec({TRAWLER_CLI_PATH, "--profile", (scratch_.Path() / "reference-profile").string(),
            "--sites", reference.string(), "sites"});
  ASSERT_EQ(expected.Code, 0) << expected.Err;

  // Taken before either run, so a change made by the listing or the search shows.
  const auto installedBefore = Snapshot(root_);
  const Outcome listing = Program("trawler-cli", {"sites"});
  EXPECT_EQ(listing.Code, 0) << listing.Err;
  EXPECT_EQ(listing.Out, expected.Out);

  const Outcome search = Program("trawler-cli", {"--demo", "search", "--quiet", "red", "fox"});
  EXPECT_EQ(search.Code, 0) << search.Err;
  EXPECT_NE(search.Out.find("red fox"), std::string::npos) << search.Out;

  // Nothing changed in the installed files, the working folder or the temporary folder.
  EXPECT_EQ(Snapshot(root_), installedBefore);
  EXPECT_TRUE(fs::is_empty(scratch_.Path() / "cwd"));
  // The streamed file name is evaluated only when the check fails, so begin() of an empty set is
  // never read.
  EXPECT_TRUE(fs::is_empty(scratch_.Path() / "tmp"))
      << *FilesBelow(scratch_.Path() / "tmp").begin();
  // The settings went to the user's config folder, readable by the user alone.
  const fs::path config = scratch_.Path() / "home/.config/trawler";
  const std::set<std::string> written = FilesBelow(scratch_.Path() / "home");
  ASSERT_FALSE(written.empty());
  for (const std::string &file : written) {
    EXPECT_EQ(file.rfind(".config/trawler/", 0), 0u) << file;
    // Masking with perms::all keeps only the permission bits, which must be exactly owner read and
    // write.
    EXPECT_EQ(fs::status(scratch_.Path() / "home" / file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write)
        << file;
  }
  EXPECT_TRUE(fs::exists(config / "current_user.db"));
}

TEST_F(InstalledCopy, BothProgramsTellTheirVersionWithoutADisplay) {
  // Both programs, the desktop one too, must answer these options without a display.
  for (const char *program : {"trawler", "trawler-cli"}) {
    const Outcome version = Program(program, {"--version"});
    EXPECT_EQ(version.Code, 0) << program << ": " << version.Err;
    // The version line is the program's name, a space and the version.
    EXPECT_EQ(version.Out, std::string(program) + " " TRAWLER_VERSION "\n");
    const Outcome help = Program(program, {"--help"});
    EXPECT_EQ(help.Code, 0) << program << ": " << help.Err;
    EXPECT_EQ(help.Out.rfind("Usage: " + std::string(program) + " ", 0), 0u) << help.Out;
  }
  // Neither option writes anything under home.
  EXPECT_TRUE(FilesBelow(scratch_.Path() / "home").empty());
}

TEST_F(InstalledCopy, BashCompletesFromTheInstalledProgramsHelp) {
  const fs::path completion = Installed("/usr/share/bash-completion/completions/trawler-cli");
  const fs::path files = scratch_.Path() / "cwd";
  // A folder and a result file in the working folder give the file-name cases something to offer.
  fs::create_directories(files / "results");
  std::ofstream(files / "red.twf") << "x";
  const struct {
    std::string Line, Expected;
  } cases[] = {
      {"trawler-cli c", "categories check-sites config convert"},
      {"trawler-cli s", "saved search sites"},
      {"trawler-cli categories add", "add add-site"},
      {"trawler-cli --demo se", "search"},
      {"trawler-cli --fo", "--format"},
      {"trawler-cli search --format j", "json"},
      {"trawler-cli --match ", "all any boolean exact"},
      {"trawler-cli --format json s", "saved search sites"},  // the option's value is no command
      {"trawler-cli --engine ", ""},                          // a key: nothing to offer
      {"trawler-cli --sites r", "results"},                   // folders only
      {"trawler-cli convert r", "red.twf results"},
      {"trawler-cli search -o r", "red.twf results"},
      {"trawler-cli search red f", ""},  // query words
  };
  for (const auto &c : cases) {
    // The line split into words as bash would, the last one (maybe empty) being completed.
    const std::string script = "source '" + completion.string() +
                               "'\n"
                               "read -ra COMP_WORDS <<< \"$LINE\"\n"
                               "[[ $LINE == *' ' ]] && COMP_WORDS+=('')\n"
                               "COMP_CWORD=$((${#COMP_WORDS[@]} - 1))\n"
                               "_trawler_cli\n"
                               "printf '%s\\n' \"${COMPREPLY[@]}\" | sort | xargs\n";
    // PATH lists the installed /usr/bin first, so whatever the completion runs finds the installed
    // programs before the system's.
    const Outcome run = Exec({"bash", "--norc", "-c", script},
                             {{"LINE", c.Line},
                              {"PATH", Installed("/usr/bin").string() + ":/usr/bin:/bin"},
                              {"HOME", (scratch_.Path() / "home").string()}},
                             true, files);
    EXPECT_EQ(run.Code, 0) << c.Line << ": " << run.Err;
    EXPECT_EQ(Trim(run.Out), c.Expected) << c.Line;
  }
}

// The installed desktop program's first start in a German locale: it finds the installed
// language packs and takes the German one, also when the user's data folder holds packs of
// its own (which add to the installed ones instead of hiding them).
TEST_F(InstalledCopy, FirstStartInAGermanLocaleTakesTheInstalledGermanPack) {
  // All three packs carry the four files each is checked for.
  for (const char *pack : {"german", "russian", "french"})
    for (const char *file : {".description", "messages", "interface", "categories"})
      EXPECT_TRUE(
          fs::exists(Installed("/usr/share/trawler/languages/" + std::string(pack) + "/" + file)))
          << pack << "/" << file;
  const fs::path home = scratch_.Path() / "home";
  // A pack in the user's data folder, with only a caption and a locale, beside the installed ones.
  const fs::path own = home / ".local/share/trawler/languages/own";
  fs::create_directories(own);
  std::ofstream(own / ".description")
      << "<language><caption>Own</caption><locale>1033</locale></language>";
  const auto installedBefore = Snapshot(root_);

  // The offscreen platform lets the desktop program start with no display; LANG is the only hint
  // of the locale it gets.
  const Outcome run = Exec({Installed("/usr/bin/trawler").string(), "--demo", "--screenshot",
                            (scratch_.Path() / "cwd" / "shot.png").string()},
                           {{"HOME", home.string()},
                            {"TMPDIR", (scratch_.Path() / "tmp").string()},
                            {"PATH", "/usr/bin:/bin"},
                            {"LANG", "de_DE.UTF-8"},
                            {"QT_QPA_PLATFORM", "offscreen"}},
                           true, scratch_.Path() / "cwd");
  ASSERT_EQ(run.Code, 0) << run.Err;
  EXPECT_TRUE(fs::exists(scratch_.Path() / "cwd" / "shot.png"));

  // The settings the run wrote are read back from the home config folder after the program has
  // ended.
  trawler::platform::RegistryStore store((home / ".config/trawler").string());
  trawler::settings::tDefaultsList values;
  values.Load(store);
  // "Deutsch" is the name the test expects the German pack to be stored under.
  EXPECT_EQ(values.Language, "Deutsch");
  // The installed packs are complete: choosing one writes nothing into them.
  EXPECT_EQ(Snapshot(root_), installedBefore);
}

}  // namespace
