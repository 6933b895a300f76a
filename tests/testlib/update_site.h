#pragma once

// An update server for one test: nginx on 127.0.0.1 serving a private folder into which the
// test writes packages and a descriptor signed with the test's own key pair (never the
// program's built-in key). The test adds Key().Public to the program's trusted keys, e.g.
// as an extra key in a scratch store.
//
//   UpdateSite site;
//   const std::string zip = site.AddZip("sites.zip", {{"new.sdf", text}});
//   site.Publish("<main>...<urls><u>" + site.Url("/sites.zip") + "</u></urls>...</main>");
//   updates.UpdateUrls = {site.Url("/twlver.xml")};

#include <memory>
#include <string>
#include <vector>

#include "support/update/update_signature.h"
#include "testlib/nginx_server.h"
#include "testlib/server_process.h"

namespace trawler::testsupport {

struct ZipEntry {
  std::string name;
  std::string content;
  unsigned mode = 0100644;  // unix type and permission bits
};

// The bytes of a zip archive holding `entries` (made with libzip in `scratchDir`).
std::string MakeZip(const std::string &scratchDir, const std::vector<ZipEntry> &entries);

class UpdateSite {
 public:
  UpdateSite();
  const std::string &Folder() const { return folder_.Path(); }
  std::string Url(const std::string &path) const { return nginx_->Url(path); }
  NginxServer &Nginx() { return *nginx_; }
  const update::KeyPair &Key() const { return key_; }

  // Writes a file into the served folder.
  void AddFile(const std::string &name, const std::string &bytes);
  // Writes a zip archive into the served folder and returns its bytes.
  std::string AddZip(const std::string &name, const std::vector<ZipEntry> &entries);
  // Writes twlver.xml and its signature twlver.xml.sig (made with `signer`, by default Key()).
  void Publish(const std::string &descriptor);
  void Publish(const std::string &descriptor, const update::SecretKey &signer);

  // An UPDATE element for a package of the served folder: its address, checksum and size.
  std::string UpdateElement(const std::string &id, const std::string &name,
                            const std::string &package, const std::string &action,
                            const std::string &date = "01 Jan 2030") const;

 private:
  TempDir folder_;
  TempDir scratch_;
  update::KeyPair key_;
  std::unique_ptr<NginxServer> nginx_;
};

}  // namespace trawler::testsupport
