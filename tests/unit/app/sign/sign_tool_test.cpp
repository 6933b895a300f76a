#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <sstream>

#include "app/sign/sign_tool.h"
#include "support/update/update_keys.h"
#include "testlib/scratch_store.h"
#include "testlib/server_process.h"

namespace fs = std::filesystem;
using namespace trawler;

namespace {

struct ToolRun {
  int code;
  std::string out, err;
};

ToolRun Sign(const std::vector<std::string> &args) {
  std::ostringstream out, err;
  const int code = sign::RunSignTool(args, out, err);
  return {code, out.str(), err.str()};
}

// The maintainer's road: a key pair, a signed list, a check of it; a changed list or
// another key fails the check; a key is never overwritten.
TEST(SignTool, KeyPairSignVerify) {
  testsupport::TempDir dir("trawler-sign-test");
  const std::string secret = dir.Path() + "/release.secret", pub = dir.Path() + "/release.pub";
  const std::string list = dir.Path() + "/twlver.xml";
  testsupport::WriteTextFile(list, "<main><general/></main>\n");

  const ToolRun made = Sign({"keygen", secret, pub});
  ASSERT_EQ(made.code, 0) << made.err;
  struct stat st {};
  ASSERT_EQ(::stat(secret.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(made.out, testsupport::ReadTextFile(pub));
  EXPECT_EQ(Sign({"keygen", secret, dir.Path() + "/other.pub"}).code, 1);

  ASSERT_EQ(Sign({"sign", secret, list}).code, 0);
  EXPECT_TRUE(fs::exists(list + ".sig"));
  EXPECT_EQ(Sign({"verify", pub, list}).code, 0);
  // The public key given as text works as well as its file.
  EXPECT_EQ(Sign({"verify", testsupport::ReadTextFile(pub), list}).code, 0);

  testsupport::WriteTextFile(list, "<main><general/></main>\n<!-- changed -->");
  const ToolRun changed = Sign({"verify", pub, list});
  EXPECT_EQ(changed.code, 1);
  EXPECT_NE(changed.err.find("not signed by a trusted key"), std::string::npos) << changed.err;

  ASSERT_EQ(Sign({"keygen", dir.Path() + "/b.secret", dir.Path() + "/b.pub"}).code, 0);
  ASSERT_EQ(Sign({"sign", dir.Path() + "/b.secret", list}).code, 0);
  EXPECT_EQ(Sign({"verify", pub, list}).code, 1);
}

TEST(SignTool, ChecksumAndTrust) {
  testsupport::TempDir dir("trawler-sign-test");
  testsupport::WriteTextFile(dir.Path() + "/pkg.zip", "abc");
  const ToolRun sum = Sign({"checksum", dir.Path() + "/pkg.zip"});
  EXPECT_EQ(sum.out,
            "<sha256>ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad</sha256>"
            "<size>3</size>\n");

  ScratchStore store;
  const std::string profile = (store.Path() / "profile").string();
  const update::KeyPair pair = update::GenerateKeyPair();
  EXPECT_EQ(Sign({"trust", "mine", "not-a-key", profile}).code, 1);
  ASSERT_EQ(Sign({"trust", "mine", update::PublicKeyText(pair.Public), profile}).code, 0);
  platform::RegistryStore written(profile);
  EXPECT_EQ(update::ReadExtraUpdateKeys(written), std::vector<update::PublicKey>{pair.Public});
}

TEST(SignTool, UsageErrors) {
  for (const std::vector<std::string> &args :
       std::vector<std::vector<std::string>>{{}, {"bogus"}, {"sign", "only-one"}, {"keygen"}})
    EXPECT_EQ(Sign(args).code, 2);
  EXPECT_EQ(Sign({"--help"}).code, 0);
}

}  // namespace
