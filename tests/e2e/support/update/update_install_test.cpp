// Web updates end to end: a signed descriptor and its packages served by nginx on
// 127.0.0.1, checked and installed by the update engine into a scratch data folder, then
// loaded the way the program loads them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>

#include "core/engine_list.h"
#include "platform/poll_event_loop.h"
#include "platform/registry.h"
#include "results/results_list.h"
#include "sitesim/site_simulator.h"
#include "support/lang/lang_list.h"
#include "support/update/sha256.h"
#include "support/update/update_keys.h"
#include "support/update/update_runner.h"
#include "support/update/updates.h"
#include "testlib/scratch_store.h"
#include "testlib/server_process.h"
#include "testlib/update_site.h"

namespace fs = std::filesystem;
using namespace trawler;
using namespace std::chrono_literals;
using testsupport::UpdateSite;
using testsupport::ZipEntry;

namespace {

std::string Site(const std::string &id, const std::string &caption) {
  // The minimal site description has a general block with an id and one site with a caption; the
  // caption is what tells apart which copy of a file was loaded.
  return "general\n{\nid=" + id + "\n}\nsites\n{\nsite\n{\ncaption=" + caption + "\n}\n}\n";
}

// Every descriptor built here carries the same fixed general date around the given update
// elements.
std::string Descriptor(const std::string &updates) {
  return "<main><general><date>01 Jan 2030</date></general><updates>" + updates +
         "</updates></main>";
}

// Every path below `root` with its kind, mode and content, hashed: two equal hashes mean
// byte-identical trees.
std::string TreeHash(const fs::path &root) {
  // symlink_status records links as links without following them. Lines are sorted because
  // directory iteration order is unspecified, and only regular files add a content hash.
  std::vector<std::string> lines;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
       ++it) {
    const fs::path rel = fs::relative(it->path(), root);
    const auto status = fs::symlink_status(it->path());
    std::string line = rel.string() + "|" + std::to_string(static_cast<int>(status.type())) + "|" +
                       std::to_string(static_cast<unsigned>(status.permissions()));
    if (fs::is_regular_file(status))
      line += "|" + update::Sha256Hex(testsupport::ReadTextFile(it->path().string()));
    lines.push_back(line);
  }
  std::sort(lines.begin(), lines.end());
  std::string all;
  for (const auto &line : lines) all += line + "\n";
  return update::Sha256Hex(all);
}

class UpdateInstall : public ::testing::Test {
 protected:
  void SetUp() override {
    // The installed folder holds the program's own sites a and b and an English pack. The data
    // folder holds the user's own b.sdf, and tmp serves as the runner's temporary directory.
    installed_ = fs::path(root_.Path()) / "installed";
    data_ = fs::path(root_.Path()) / "data";
    temp_ = fs::path(root_.Path()) / "tmp";
    fs::create_directories(installed_ / "sites");
    fs::create_directories(installed_ / "languages" / "english");
    fs::create_directories(data_ / "sites");
    fs::create_directories(temp_);
    std::ofstream(installed_ / "sites" / "a.sdf") << Site("a", "Installed A");
    std::ofstream(installed_ / "sites" / "b.sdf") << Site("b", "Installed B");
    std::ofstream(installed_ / "languages" / "english" / ".description")
        << "<caption>English</caption>";
    std::ofstream(data_ / "sites" / "b.sdf") << Site("b", "User's B");
    // The test site's public key goes into store_, which Check reads through TrustedUpdateKeys, so
    // descriptors that site_ publishes with its own key are trusted.
    ASSERT_TRUE(update::AddExtraUpdateKey(store_.Store(), "test", site_.Key().Public));
  }

  // Fetches and checks the descriptor as the program does.
  bool Check(update::tUpdates &u) {
    // Returns only whether the check finished within 20 seconds; callers test Success separately.
    bool done = false;
    u.UpdateUrls = {site_.Url("/twlver.xml")};
    u.TrustedKeys = update::TrustedUpdateKeys(store_.Store());
    u.OnCheck = [&] { done = true; };
    u.CheckForUpdates();
    return loop_.runUntil([&] { return done; }, 20s);
  }

  // Runs every update of a successful check, ticked, and returns the items' end states.
  std::vector<update::UpdateItem> Install(update::tUpdates &u,
                                          std::function<void(update::UpdateRunner &)> hook = {}) {
    // Every update in the descriptor becomes one ticked item, with its caption taken for language
    // "0" and Signed copied from the check's result. Because ProgramDirectory is data_,
    // %program_directory% actions unpack into the user's folder.
    update::UpdateRunner r(loop_);
    r.TempDirectory = temp_;
    r.ProgramDirectory = data_;
    for (const auto &info : u.Descriptor().updates) {
      update::UpdateItem item;
      item.Info = info;
      item.Caption = update::LineForLanguage(info.names, "0");
      item.Ticked = true;
      item.Signed = u.Success();
      r.Items.push_back(item);
    }
    bool done = false;
    r.OnDone = [&] { done = true; };
    // The hook runs after OnDone is set and before Start, so a test can add its own handlers such
    // as OnProgress.
    if (hook) hook(r);
    r.Start();
    EXPECT_TRUE(loop_.runUntil([&] { return done; }, 60s));
    // Errors and reload flags are copied out because the runner is destroyed on return.
    errors_ = r.Errors();
    reloadSites_ = r.ReloadSites;
    reloadLanguages_ = r.ReloadLanguages;
    return r.Items;
  }

  // Both hashes are joined, so a change to either folder changes the result.
  std::string Trees() { return TreeHash(data_) + TreeHash(installed_); }

  testsupport::TempDir root_{"trawler-update-e2e"};
  fs::path installed_, data_, temp_;
  UpdateSite site_;
  ScratchStore store_;
  platform::PollEventLoop loop_;
  std::vector<std::string> errors_;
  bool reloadSites_ = false, reloadLanguages_ = false;
};

TEST_F(UpdateInstall, GoodUpdateInstallsASiteAndALanguagePackThatAreLoadedAndSearched) {
  sitesim::SimSite fresh;
  fresh.id = "fresh";
  fresh.caption = "Fresh site";
  fresh.total = 5;
  sitesim::SiteSimulator sim({fresh});
  ASSERT_NE(sim.start(), 0);
  // The package carries the running simulator's own site file, so the installed site points at
  // that simulator.
  site_.AddZip("sites.zip", {{"sitesim.sdf", sim.siteFileText()}});
  site_.AddZip("deutsch.zip", {{"deutsch/.description", "<caption>Deutsch</caption>"},
                               {"deutsch/messages", "0=Fehler\n"}});
  site_.Publish(Descriptor(
      site_.UpdateElement("SITES:SITESIM", "Fresh site", "sites.zip",
                          "DOWNLOAD#UNPACK(%program_directory%\\sites\\)#RELOAD_SITES") +
      site_.UpdateElement("LANGUAGES:Deutsch", "German", "deutsch.zip",
                          "DOWNLOAD#UNPACK(%program_directory%\\languages\\)#RELOAD_LANGUAGES")));
  update::tUpdates u(loop_);
  ASSERT_TRUE(Check(u));
  ASSERT_TRUE(u.Success()) << u.SignatureProblem();
  const auto items = Install(u);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_TRUE(errors_.empty()) << errors_.front();
  EXPECT_EQ(items[0].State, update::ItemState::Done);
  EXPECT_EQ(items[1].State, update::ItemState::Done);
  EXPECT_TRUE(reloadSites_);
  EXPECT_TRUE(reloadLanguages_);
  // Nothing of the staging or the downloads is left behind.
  EXPECT_TRUE(fs::is_empty(temp_));
  for (const auto &entry : fs::directory_iterator(data_))
    EXPECT_EQ(entry.path().filename().string().rfind(".update-staging", 0), std::string::npos);

  // The sites reload from the user's folder over the installed one: the new site joins the
  // installed ones, the user's own copy of b.sdf stays.
  core::TEngineList list(loop_, store_.Store());
  // The data folder is listed first, so the user's b.sdf wins over the installed one while the new
  // site is added from the package.
  ASSERT_EQ(list.LoadSites({(data_ / "sites").string(), (installed_ / "sites").string()}), "");
  std::vector<std::string> captions;
  for (const core::TEngine *e : list.Engines) captions.push_back(e->Caption);
  EXPECT_EQ(captions, (std::vector<std::string>{"Installed A", "User's B", "Fresh site"}));
  // ... and is searched next.
  list.LoadRegions();
  list.Category = "0";
  list.SelectCategory("0");
  list.SearchWord = "red fox";
  list.Timeout = 10;
  int done = 0;
  const trawler::event::Subscription listen1 =
      list.onSearchDone.Subscribe([&](core::TEngine *) { ++done; });
  list.ResetEngines();
  list.StartSearch();
  // Waits until at least one engine has reported done and no connection is still open.
  ASSERT_TRUE(loop_.runUntil([&] { return done > 0 && list.Connections == 0; }, 20s));
  EXPECT_FALSE(sim.requestsTo("/site/fresh/").empty());
  EXPECT_GT(list.ResultList->Count(), 0);

  // The packs reload with the installed ones.
  lang::tALanglist langs;
  // English comes from the installed folder and Deutsch from the pack just unpacked into the
  // user's folder.
  langs.StartDir = installed_ / "languages";
  langs.UserDir = data_ / "languages";
  langs.LoadPacks();
  std::vector<std::string> packs;
  for (const auto &pack : langs.Packs()) packs.push_back(pack->Caption);
  EXPECT_EQ(packs, (std::vector<std::string>{"English", "Deutsch"}));
}

// Each refused update names its reason and leaves the installed files byte for byte as
// they were.
TEST_F(UpdateInstall, RefusedUpdatesLeaveTheInstalledFilesAsTheyWere) {
  // Every case uses the same valid action, so each refusal comes only from the package or the
  // descriptor.
  const std::string good = "DOWNLOAD#UNPACK(%program_directory%\\sites\\)#RELOAD_SITES";
  struct Case {
    const char *label;
    std::vector<ZipEntry> entries;
    std::string reason;
    bool badSignature = false;
    bool wrongChecksum = false;
    bool sizeTooSmall = false;
  } cases[] = {
      {"bad signature", {{"new.sdf", Site("n", "N")}}, "not signed by a trusted key", true},
      {"wrong checksum", {{"new.sdf", Site("n", "N")}}, "Checksum mismatch", false, true},
      {"absolute entry",
       {{"new.sdf", "x"}, {"/tmp/trawler-escaped.sdf", "x"}},
       "refused entry name"},
      {"parent entry", {{"new.sdf", "x"}, {"../../escaped.sdf", "x"}}, "refused entry name"},
      {"symlink entry", {{"new.sdf", "x"}, {"b.sdf", "/etc/passwd", 0120777}}, "not a plain file"},
      {"device entry", {{"new.sdf", "x"}, {"dev", "", 0060644}}, "not a plain file"},
      {"larger than stated",
       {{"new.sdf", Site("n", "N")}},
       "larger than its stated size",
       false,
       false,
       true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.label);
    // AddZip returns the package's bytes, which the stated-size case uses below.
    const std::string zip = site_.AddZip("pkg.zip", c.entries);
    std::string element = site_.UpdateElement("SITES:N", "New", "pkg.zip", good);
    // The element is edited before Publish signs it, so the signature stays valid and only the 64
    // hex digits after <sha256> are wrong.
    if (c.wrongChecksum)
      element.replace(element.find("<sha256>") + 8, 64, update::Sha256Hex("something else"));
    if (c.sizeTooSmall) {
      // The stated size is halved, so a 1000-byte package, for example, would be stated as 500 and
      // its download runs past that.
      const std::string stated = "<size>" + std::to_string(zip.size()) + "</size>";
      element.replace(element.find(stated), stated.size(),
                      "<size>" + std::to_string(zip.size() / 2) + "</size>");
    }
    if (c.badSignature)
      site_.Publish(Descriptor(element), update::GenerateKeyPair().Secret);
    else
      site_.Publish(Descriptor(element));

    const std::string before = Trees();
    update::tUpdates u(loop_);
    ASSERT_TRUE(Check(u));
    if (c.badSignature) {
      // Nothing of an untrusted descriptor is kept: no update is offered.
      EXPECT_FALSE(u.Success());
      EXPECT_TRUE(u.Descriptor().updates.empty());
      EXPECT_NE(u.SignatureProblem().find(c.reason), std::string::npos) << u.SignatureProblem();
      // A descriptor that fails its signature check does not change where the next check looks.
      EXPECT_EQ(u.UpdateUrls, std::vector<std::string>{site_.Url("/twlver.xml")});
    } else {
      ASSERT_TRUE(u.Success()) << u.SignatureProblem();
      const auto items = Install(u);
      ASSERT_EQ(items.size(), 1u);
      EXPECT_EQ(items[0].State, update::ItemState::Failed);
      ASSERT_EQ(errors_.size(), 1u);
      EXPECT_NE(errors_[0].find(c.reason), std::string::npos) << errors_[0];
      EXPECT_FALSE(reloadSites_);
    }
    // After each case both trees must hash as before, tmp must be empty, and the absolute entry
    // must not have been written under /tmp.
    EXPECT_EQ(Trees(), before);
    EXPECT_TRUE(fs::is_empty(temp_));
    EXPECT_FALSE(fs::exists("/tmp/trawler-escaped.sdf"));
  }
}

// A failed update ends alone: the next ticked update still installs.
TEST_F(UpdateInstall, AfterAFailedUpdateTheNextOneGoesOn) {
  // bad.zip holds a parent-directory entry after a plain one, and good.zip follows it in the
  // descriptor.
  site_.AddZip("bad.zip", {{"x.sdf", "x"}, {"../escaped.sdf", "x"}});
  site_.AddZip("good.zip", {{"c.sdf", Site("c", "C")}});
  const std::string action = "DOWNLOAD#UNPACK(%program_directory%\\sites\\)#RELOAD_SITES";
  site_.Publish(Descriptor(site_.UpdateElement("SITES:X", "Bad", "bad.zip", action) +
                           site_.UpdateElement("SITES:C", "Good", "good.zip", action)));
  update::tUpdates u(loop_);
  ASSERT_TRUE(Check(u));
  ASSERT_TRUE(u.Success());
  const auto items = Install(u);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].State, update::ItemState::Failed);
  EXPECT_EQ(items[1].State, update::ItemState::Done);
  ASSERT_EQ(errors_.size(), 1u);
  // The error begins with the item's caption in parentheses.
  EXPECT_EQ(errors_[0].rfind("(Bad): Error: ", 0), 0u) << errors_[0];
  EXPECT_TRUE(fs::exists(data_ / "sites" / "c.sdf"));
  // Nothing of the refused package is unpacked, not even its plain entry.
  EXPECT_FALSE(fs::exists(data_ / "sites" / "x.sdf"));
  EXPECT_TRUE(reloadSites_);
}

TEST_F(UpdateInstall, ServerStoppingMidDownloadEndsTheUpdateWithItsReason) {
  // Random bytes do not compress: the package is about as large as its content, and nginx
  // sends it below /slow/ at 64 KiB a second.
  std::string noise(512 * 1024, '\0');
  // The fixed seed makes the package the same on every run.
  std::mt19937 random(7);
  for (char &ch : noise) ch = static_cast<char>(random());
  site_.AddZip("big.zip", {{"big.sdf", noise}});
  std::string element = site_.UpdateElement(
      "SITES:BIG", "Big", "big.zip", "DOWNLOAD#UNPACK(%program_directory%\\sites\\)#RELOAD_SITES");
  const std::string plain = site_.Url("/big.zip");
  // The URL is switched to /slow/ before Publish, so the signed descriptor names the throttled
  // path.
  element.replace(element.find(plain), plain.size(), site_.Url("/slow/big.zip"));
  site_.Publish(Descriptor(element));
  const std::string before = Trees();
  update::tUpdates u(loop_);
  ASSERT_TRUE(Check(u));
  ASSERT_TRUE(u.Success());
  bool stopped = false;
  const auto items = Install(u, [&](update::UpdateRunner &r) {
    // Stops nginx at the first progress past zero; the stopped flag keeps Stop from being called
    // more than once.
    r.OnProgress = [&](long long position, long long) {
      if (position > 0 && !stopped) {
        stopped = true;
        site_.Nginx().Stop();
      }
    };
  });
  ASSERT_TRUE(stopped);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].State, update::ItemState::Failed);
  ASSERT_EQ(errors_.size(), 1u);
  // The message begins with the caption, the text "Error:" with two spaces after it, and the URL
  // that failed.
  EXPECT_EQ(errors_[0].rfind("(Big): Error:  Can't download file " + site_.Url("/slow/big.zip"), 0),
            0u)
      << errors_[0];
  // The partial download leaves no trace: both trees are unchanged and tmp is empty.
  EXPECT_EQ(Trees(), before);
  EXPECT_TRUE(fs::is_empty(temp_));
}

}  // namespace
