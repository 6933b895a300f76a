/*
 * Builds the files of a test update site. MakeZip writes an archive with libzip and returns its
 * bytes. UpdateSite writes packages, a signed descriptor and UPDATE elements into the folder
 * served by its nginx.
 */
#include "testlib/update_site.h"

#include <zip.h>

#include <filesystem>
#include <stdexcept>

#include "support/update/sha256.h"

namespace trawler::testsupport {

std::string MakeZip(const std::string &scratchDir, const std::vector<ZipEntry> &entries) {
  const std::string file = scratchDir + "/made.zip";
  // Every call uses the same file name in the scratch directory; removing and truncating the file
  // keeps entries from an earlier archive out.
  std::filesystem::remove(file);
  int err = 0;
  zip_t *z = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  if (!z) throw std::runtime_error("cannot make a zip archive in " + scratchDir);
  for (const auto &e : entries) {
    // With freep 0, libzip does not take ownership of the content and reads it at zip_close, while
    // `entries` is still alive.
    zip_source_t *src = zip_source_buffer(z, e.content.data(), e.content.size(), 0);
    // ZIP_FL_OVERWRITE lets a later entry of the same name replace an earlier one. ZIP_FL_ENC_RAW
    // stores the name bytes unchanged.
    const zip_int64_t i = zip_file_add(z, e.name.c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_RAW);
    if (i < 0) throw std::runtime_error("cannot add " + e.name + " to a zip archive");
    // Unix keeps the mode in the upper 16 bits of the external attributes. For example, the
    // default 0100644 is shifted left by 16: a regular file with rw-r--r--.
    zip_file_set_external_attributes(z, static_cast<zip_uint64_t>(i), 0, ZIP_OPSYS_UNIX,
                                     zip_uint32_t(e.mode) << 16);
  }
  if (zip_close(z) != 0) throw std::runtime_error("cannot write a zip archive");
  return ReadTextFile(file);
}

UpdateSite::UpdateSite()
    : folder_("trawler-update-site"),
      scratch_("trawler-update-zip"),
      key_(update::GenerateKeyPair()),
      nginx_(std::make_unique<NginxServer>(folder_.Path())) {}

void UpdateSite::AddFile(const std::string &name, const std::string &bytes) {
  WriteTextFile(folder_.Path() + "/" + name, bytes);
}

std::string UpdateSite::AddZip(const std::string &name, const std::vector<ZipEntry> &entries) {
  const std::string bytes = MakeZip(scratch_.Path(), entries);
  AddFile(name, bytes);
  return bytes;
}

void UpdateSite::Publish(const std::string &descriptor) { Publish(descriptor, key_.Secret); }

void UpdateSite::Publish(const std::string &descriptor, const update::SecretKey &signer) {
  AddFile("twlver.xml", descriptor);
  // The signature covers the exact descriptor text, so both files come from the same string.
  AddFile("twlver.xml.sig", update::SignatureFileText(signer, descriptor));
}

std::string UpdateSite::UpdateElement(const std::string &id, const std::string &name,
                                      const std::string &package, const std::string &action,
                                      const std::string &date) const {
  // The package must already be in the served folder; the checksum and size are computed from the
  // bytes found there.
  const std::string bytes = ReadTextFile(folder_.Path() + "/" + package);
  return "<update><id>" + id + "</id><checkby>date</checkby><date>" + date + "</date><name><0>" +
         name + "</0></name><info><0>About " + name + "</0></info><urls><u>" + Url("/" + package) +
         "</u></urls><sha256>" + update::Sha256Hex(bytes) + "</sha256><size>" +
         std::to_string(bytes.size()) + "</size><action>" + action + "</action></update>";
}

}  // namespace trawler::testsupport
