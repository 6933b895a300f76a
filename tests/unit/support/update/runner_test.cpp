/*
 * Drives update::UpdateRunner against a scripted HTTP server inside a fresh temporary tree holding
 * a data folder and a temp folder, with zip archives built by libzip. Each test serves archives
 * whose SHA-256 is recorded and runs one ticked item through its action steps with RunOne. It then
 * checks the item state, the errors, the ReloadSites flag, the files written and that the temp
 * folder is left empty. The cases cover mirrors, hostile entries, destinations, checksums,
 * signed-list rules, rollback, unpack limits and consent before running a file.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <zip.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "platform/poll_event_loop.h"
#include "support/update/sha256.h"
#include "support/update/update_runner.h"
#include "support/update/zip_unpack.h"
#include "testlib/scripted_http_server.h"

namespace fs = std::filesystem;
using namespace trawler;
using trawler::testsupport::ScriptedHttpServer;
using update::ItemState;

namespace {

// The default mode is a regular file, read-write for the owner and read-only for others.
struct Entry {
  std::string name;
  std::string content;
  unsigned mode = 0100644;  // unix type and permission bits
};

std::string ReadFile(const fs::path &p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The bytes of a zip archive holding `entries`, made with libzip.
std::string MakeZip(const fs::path &folder, const std::vector<Entry> &entries) {
  // Always written to made.zip in folder, removed first and truncated, so each call starts from an
  // empty archive.
  const fs::path file = folder / "made.zip";
  fs::remove(file);
  int err = 0;
  zip_t *z = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  EXPECT_NE(z, nullptr);
  for (const auto &e : entries) {
    zip_source_t *src = zip_source_buffer(z, e.content.data(), e.content.size(), 0);
    // Names are stored raw without encoding conversion, so paths with ../ or backslashes reach the
    // archive exactly as given.
    const zip_int64_t i = zip_file_add(z, e.name.c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_RAW);
    EXPECT_GE(i, 0) << e.name;
    // The mode goes into the high 16 bits of the external attributes, marked as made on Unix,
    // where unpackers read file type and permissions.
    zip_file_set_external_attributes(z, static_cast<zip_uint64_t>(i), 0, ZIP_OPSYS_UNIX,
                                     zip_uint32_t(e.mode) << 16);
  }
  EXPECT_EQ(zip_close(z), 0);
  return ReadFile(file);
}

class Runner : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X characters and creates a unique folder. data plays the program folder
    // with its sites subfolder, and tmp is the runner's temp folder.
    char tmpl[] = "/tmp/trawler-update-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    root_ = tmpl;
    program_ = root_ / "data";
    temp_ = root_ / "tmp";
    fs::create_directories(program_ / "sites");
    fs::create_directories(temp_);
    // /missing.zip always answers 404, so it serves as a failing mirror.
    server_.Handle("/missing.zip",
                   [](const ScriptedHttpServer::Request &, ScriptedHttpServer::Connection &c) {
                     c.SendResponse(404, "Not Found", {}, "gone");
                   });
  }
  void TearDown() override { fs::remove_all(root_); }

  void Serve(const std::string &path, std::string body) {
    // Records the digest under the path, so RunOne can supply the list's checksum for it.
    sums_[path] = update::Sha256Hex(body);
    server_.Handle(path,
                   [body](const ScriptedHttpServer::Request &, ScriptedHttpServer::Connection &c) {
                     c.SendResponse(200, "OK", {"Content-Type: application/zip"}, body);
                   });
  }

  // Runs one ticked update to its end.
  update::UpdateItem RunOne(const std::string &action, std::vector<std::string> urls,
                            std::vector<std::string> sums = {}) {
    // A given sums list is used as it stands; otherwise one checksum per address is looked up.
    const bool givenSums = !sums.empty();
    platform::PollEventLoop loop;
    update::UpdateRunner r(loop);
    r.TempDirectory = temp_;
    r.ProgramDirectory = program_;
    update::UpdateItem item;
    item.Caption = "Sites";
    item.Ticked = true;
    item.Info.action = action;
    // The signed list's checksums, unless the test gives its own.
    for (auto &u : urls) {
      item.Info.urls.push_back(server_.Url(u));
      if (givenSums) continue;
      // The query is cut off before the lookup, so /missing.zip?second is looked up as
      // /missing.zip.
      const auto known = sums_.find(u.substr(0, u.find('?')));
      // An address the server does not have still has its checksum in the list.
      sums.push_back(known == sums_.end() ? std::string(64, '0') : known->second);
    }
    item.Info.sha256 = sums;
    // Most tests leave the stated size at 0; the refused-download test sets a smaller one.
    item.Info.size = size_;
    item.Signed = signed_;
    r.Items.push_back(item);
    bool done = false;
    r.OnDone = [&] { done = true; };
    // Records each path the runner asks to run and answers with allowRun_.
    r.OnAskToRun = [this](const fs::path &p) {
      asked_.push_back(p);
      return allowRun_;
    };
    r.Start();
    // Fails the test if OnDone has not fired within 20 seconds; results are read from the runner
    // afterwards.
    EXPECT_TRUE(loop.runUntil([&] { return done; }, std::chrono::seconds(20)));
    errors_ = r.Errors();
    reloadSites_ = r.ReloadSites;
    return r.Items.front();
  }

  ScriptedHttpServer server_;
  fs::path root_, program_, temp_;
  std::vector<std::string> errors_;
  std::vector<fs::path> asked_;
  bool allowRun_ = true;
  bool reloadSites_ = false;
  bool signed_ = true;
  long long size_ = 0;
  std::map<std::string, std::string> sums_;  // path -> SHA-256 of what is served there
};

TEST_F(Runner, SiteUpdateReplacesFileInDataFolderAndAsksForReload) {
  std::ofstream(program_ / "sites" / "web.sdf") << "old";
  Serve("/sites.zip", MakeZip(root_, {{"web.sdf", "new site"}, {"news.sdf", "news"}}));
  // The first mirror answers 404, so the archive comes from the second. Both files land in sites,
  // and web.sdf overwrites the old one.
  const auto item = RunOne("DOWNLOAD#UNPACK(%program_directory%\\sites\\)#RELOAD_SITES",
                           {"/missing.zip", "/sites.zip"});
  EXPECT_EQ(item.State, ItemState::Done);
  // A finished item is unticked.
  EXPECT_FALSE(item.Ticked);
  EXPECT_TRUE(errors_.empty()) << errors_.front();
  EXPECT_TRUE(reloadSites_);
  EXPECT_EQ(ReadFile(program_ / "sites" / "web.sdf"), "new site");
  EXPECT_EQ(ReadFile(program_ / "sites" / "news.sdf"), "news");
  EXPECT_TRUE(fs::is_empty(temp_));  // the archive is gone
}

TEST_F(Runner, DownloadFailingOnEveryMirrorRecordsTheLastAddress) {
  // Both addresses fail. The one error names only the last address tried, with the server's reason
  // phrase.
  const auto item = RunOne("DOWNLOAD#RELOAD_SITES", {"/missing.zip", "/missing.zip?second"});
  EXPECT_EQ(item.State, ItemState::Failed);
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_EQ(errors_[0], "(Sites): Error:  Can't download file " +
                            server_.Url("/missing.zip?second") + ": Not Found");
  EXPECT_FALSE(reloadSites_);
}

TEST_F(Runner, HostileArchivesAreRefusedWithoutWritingAnything) {
  // Each archive pairs a harmless file with one bad entry: a parent step, a backslash path
  // climbing two levels, an absolute path into the test folder, a symbolic link (type 0120000) and
  // a character device (type 0020000).
  struct Case {
    const char *label;
    std::vector<Entry> entries;
  } cases[] = {
      {"parent", {{"good.sdf", "g"}, {"../escaped.sdf", "x"}}},
      {"deep parent", {{"good.sdf", "g"}, {"a\\..\\..\\escaped.sdf", "x"}}},
      {"absolute", {{"good.sdf", "g"}, {(root_ / "escaped.sdf").string(), "x"}}},
      {"symlink", {{"good.sdf", "g"}, {"link", "/etc/passwd", 0120777}}},
      {"device", {{"good.sdf", "g"}, {"dev", "", 0020644}}},
  };
  for (const auto &c : cases) {
    Serve("/bad.zip", MakeZip(root_, c.entries));
    // RUN and RELOAD_SITES follow UNPACK, so an empty asked_ and an unset reloadSites_ show that
    // no step after the refused unpack ran.
    const auto item =
        RunOne("DOWNLOAD#UNPACK(%program_directory%\\sites\\)#RUN#RELOAD_SITES", {"/bad.zip"});
    EXPECT_EQ(item.State, ItemState::Failed) << c.label;
    ASSERT_EQ(errors_.size(), 1u) << c.label;
    EXPECT_EQ(errors_[0].rfind("(Sites): Error:  Can't unzip file ", 0), 0u) << errors_[0];
    EXPECT_NE(errors_[0].find("refused"), std::string::npos) << errors_[0];
    // good.sdf comes first in each archive yet is absent too, because the entries are checked
    // before anything is written.
    EXPECT_FALSE(fs::exists(program_ / "sites" / "good.sdf")) << c.label;
    EXPECT_FALSE(fs::exists(root_ / "escaped.sdf")) << c.label;
    EXPECT_FALSE(fs::exists(program_ / "escaped.sdf")) << c.label;
    EXPECT_FALSE(reloadSites_) << c.label;
    EXPECT_TRUE(asked_.empty()) << c.label;
  }
}

TEST_F(Runner, DestinationsOutsideTheProgramFoldersAreRefused) {
  Serve("/one.zip", MakeZip(root_, {{"web.sdf", "w"}}));
  // System folder placeholders, an absolute path outside the data folder and a climb out of it are
  // all refused.
  for (const std::string &dest :
       std::vector<std::string>{"%system%\\", "%WINDOWS%", (root_ / "elsewhere").string(),
                                "%program_directory%\\..\\"}) {
    const auto item = RunOne("DOWNLOAD#UNPACK(" + dest + ")", {"/one.zip"});
    EXPECT_EQ(item.State, ItemState::Failed) << dest;
    ASSERT_EQ(errors_.size(), 1u) << dest;
    EXPECT_NE(errors_[0].find("Can't unpack into"), std::string::npos) << errors_[0];
  }
  // No refused destination was created or written.
  EXPECT_FALSE(fs::exists(root_ / "elsewhere"));
  EXPECT_FALSE(fs::exists(root_ / "web.sdf"));
}

TEST_F(Runner, ChecksumDecidesWhetherTheDownloadIsUsed) {
  const std::string zip = MakeZip(root_, {{"web.sdf", "checked"}});
  Serve("/sum.zip", zip);
  // The right digest installs the file. A digest of other bytes fails with a checksum error and
  // writes nothing.
  struct Case {
    std::string sum;
    ItemState state;
  } cases[] = {{update::Sha256Hex(zip), ItemState::Done},
               {update::Sha256Hex("other"), ItemState::Failed}};
  for (const auto &c : cases) {
    fs::remove(program_ / "sites" / "web.sdf");
    // A forward-slash destination without a trailing separator is accepted as well.
    const auto item = RunOne("DOWNLOAD#UNPACK(%program_directory%/sites)", {"/sum.zip"}, {c.sum});
    EXPECT_EQ(item.State, c.state);
    EXPECT_EQ(fs::exists(program_ / "sites" / "web.sdf"), c.state == ItemState::Done);
    if (c.state == ItemState::Failed) {
      ASSERT_EQ(errors_.size(), 1u);
      EXPECT_EQ(errors_[0],
                "(Sites): Error:  Checksum mismatch for file " + server_.Url("/sum.zip"));
    }
    // The downloaded archive is removed from temp whether or not the checksum matched.
    EXPECT_TRUE(fs::is_empty(temp_));
  }
}

// What the signed list does not vouch for is not fetched: an update from an unsigned list,
// an address without a checksum, an answer larger than the stated size.
TEST_F(Runner, DownloadsTheSignedListDoesNotVouchForAreRefused) {
  const std::string zip = MakeZip(root_, {{"web.sdf", "new"}});
  Serve("/pkg.zip", zip);
  struct Case {
    const char *label;
    bool isSigned;
    std::vector<std::string> sums;
    long long size;
    std::string reason;
  } cases[] = {
      {"unsigned", false, {}, 0, "the update list it comes from is not signed"},
      {"no checksum", true, {""}, 0, "the update list gives no checksum for it"},
      {"larger than stated",
       true,
       {},
       static_cast<long long>(zip.size()) - 1,
       "larger than its stated size of " + std::to_string(zip.size() - 1) + " bytes"},
  };
  for (const auto &c : cases) {
    // signed_ and size_ are fixture fields that RunOne reads, so they are set per case and
    // restored before the final run.
    signed_ = c.isSigned;
    size_ = c.size;
    // Empty sums make RunOne look the checksum up; the no-checksum case passes one empty entry
    // instead.
    const auto item =
        RunOne("DOWNLOAD#UNPACK(%program_directory%/sites)#RELOAD_SITES", {"/pkg.zip"}, c.sums);
    EXPECT_EQ(item.State, ItemState::Failed) << c.label;
    ASSERT_EQ(errors_.size(), 1u) << c.label;
    EXPECT_NE(errors_[0].find(c.reason), std::string::npos) << errors_[0];
    EXPECT_FALSE(fs::exists(program_ / "sites" / "web.sdf")) << c.label;
    EXPECT_FALSE(reloadSites_) << c.label;
    EXPECT_TRUE(fs::is_empty(temp_)) << c.label;
  }
  // With a signed list and a stated size equal to the archive, the same download succeeds, so each
  // refusal came from its own rule.
  size_ = static_cast<long long>(zip.size());
  signed_ = true;
  EXPECT_EQ(RunOne("DOWNLOAD#UNPACK(%program_directory%/sites)", {"/pkg.zip"}).State,
            ItemState::Done);
}

// An archive whose files cannot all be put into place installs none of them: the files
// replaced before the failure are back, the new ones gone, no staging folder is left.
TEST_F(Runner, InstallThatFailsHalfwayPutsEverythingBack) {
  std::ofstream(program_ / "sites" / "a.sdf") << "old a";
  // A folder at z.sdf makes the third file impossible to place after a.sdf and b.sdf were handled.
  fs::create_directories(program_ / "sites" / "z.sdf");  // a folder where a file should go
  Serve("/pkg.zip", MakeZip(root_, {{"a.sdf", "new a"}, {"b.sdf", "new b"}, {"z.sdf", "z"}}));
  const auto item = RunOne("DOWNLOAD#UNPACK(%program_directory%/sites)#RELOAD_SITES", {"/pkg.zip"});
  EXPECT_EQ(item.State, ItemState::Failed);
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find("refused to replace"), std::string::npos) << errors_[0];
  EXPECT_EQ(ReadFile(program_ / "sites" / "a.sdf"), "old a");
  EXPECT_FALSE(fs::exists(program_ / "sites" / "b.sdf"));
  EXPECT_TRUE(fs::is_directory(program_ / "sites" / "z.sdf"));
  std::vector<std::string> top;
  // Only the sites folder remains at the top of the data folder, so no staging folder was left
  // there.
  for (const auto &e : fs::directory_iterator(program_)) top.push_back(e.path().filename());
  EXPECT_EQ(top, std::vector<std::string>{"sites"});
  EXPECT_FALSE(reloadSites_);
}

// A small archive that unpacks to far more than the limit (a "zip bomb") is refused before
// anything is written.
TEST_F(Runner, ArchivesUnpackingBeyondTheLimitAreRefused) {
  // 100000 zero bytes compress to under 2000, so the archive is small while its content exceeds
  // the 50000-byte limit.
  const std::string zip =
      MakeZip(root_, {{"small.sdf", "s"}, {"zeros.sdf", std::string(100000, '\0')}});
  ASSERT_LT(zip.size(), 2000u);
  std::ofstream(root_ / "bomb.zip", std::ios::binary) << zip;
  const fs::path dest = root_ / "out";
  // Calls the unpacker directly with an empty third argument and a limit of 50000 bytes.
  const update::UnpackResult r = update::UnpackZip(root_ / "bomb.zip", dest, {}, 50000);
  EXPECT_FALSE(r.Ok);
  EXPECT_NE(r.Error.find("more than 50000 bytes"), std::string::npos) << r.Error;
  // The destination folder is not even created.
  EXPECT_FALSE(fs::exists(dest));
  // With the limit raised above the total content, the same archive unpacks.
  EXPECT_TRUE(update::UnpackZip(root_ / "bomb.zip", dest, {}, 200000).Ok);
}

TEST(Sha256, MatchesPublishedDigests) {
  struct Case {
    std::string text;
    const char *hex;
  } cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  // Prints only the size on failure, since one row is a million bytes long.
  for (const auto &c : cases) EXPECT_EQ(update::Sha256Hex(c.text), c.hex) << c.text.size();
}

TEST_F(Runner, UnpackedSingleEntryIsRunOnlyWhenTheUserAgrees) {
  const fs::path marker = root_ / "ran";
  const std::string script = "#!/bin/sh\necho yes > '" + marker.string() + "'\n";
  // The entry asks for set-uid with all permissions (04777). After unpacking, the mode must be
  // plain 0755, without the set-uid bit or write access for group and others.
  Serve("/setup.zip", MakeZip(root_, {{"setup.sh", script, 0104777}}));  // set-uid asked for
  for (bool allow : {false, true}) {
    allowRun_ = allow;
    asked_.clear();
    // UNPACK without a destination puts the single entry in the temp folder, and RUN asks before
    // starting it.
    const auto item = RunOne("DOWNLOAD#UNPACK#RUN", {"/setup.zip"});
    const fs::path unpacked = temp_ / "setup.sh";
    ASSERT_EQ(asked_.size(), 1u);
    EXPECT_EQ(asked_[0], unpacked);
    EXPECT_EQ(item.State, allow ? ItemState::Done : ItemState::Failed);
    struct stat st {};
    ASSERT_EQ(::stat(unpacked.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0755u);
    // The script may finish after the item ends, so the test waits up to 100 × 50 ms = 5 seconds
    // for its marker.
    for (int i = 0; i < 100 && allow && !fs::exists(marker); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // After a refusal the item fails and the marker never appears.
    EXPECT_EQ(fs::exists(marker), allow);
  }
}

}  // namespace
