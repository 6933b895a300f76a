#include <gtest/gtest.h>

#include <fstream>

#include "settings_fixture.h"
#include "support/settings/program_key.h"
#include "support/settings/reg_import.h"
#include "support/settings/settings_export.h"

namespace trawler::settings::testing {
namespace {

void Write(const std::filesystem::path &file, const std::string &text) {
  std::ofstream(file, std::ios::binary) << text;
}

// Every kind of value the export writes, with texts that need escaping.
void FillStore(platform::RegistryStore &store) {
  platform::RegKey key(store);
  ASSERT_TRUE(key.OpenKey(kProgramKey / "Defaults", true));
  key.WriteString("query", "say \"hi\" C:\\dir\\ \xD0\xB6");
  key.WriteString("", "the unnamed value");
  key.WriteInteger("MaxConnections", 12);
  key.WriteInteger("Negative", -2);
  key.WriteBinary("Stamp", {0x00, 0xFF, 0x10});
  ASSERT_TRUE(key.OpenKey(kProgramKey / "blackurls" / "0", true));
  key.WriteString("url", "h://a.lan/");
}

TEST(RegImport, WhatTheExportWritesComesBackIntoAnEmptyStore) {
  TempFolder folder;
  platform::RegistryStore from(folder.Path() / "from");
  FillStore(from);
  const std::filesystem::path file = folder.Path() / "2026-12-12.reg";
  ASSERT_EQ(ExportSettings(from, file), ExportStatus::Written);

  platform::RegistryStore to(folder.Path() / "to");
  const RegImportResult result = ImportRegFile(to, file.string());
  ASSERT_EQ(result.Error, "");
  EXPECT_EQ(result.Keys, 4);  // Trawler, Defaults, blackurls, blackurls\0
  EXPECT_EQ(
      platform::RegExportText(to, platform::Hive::CurrentUser, kProgramKey, kSettingsShownPath),
      platform::RegExportText(from, platform::Hive::CurrentUser, kProgramKey, kSettingsShownPath));
  platform::RegKey key(to);
  ASSERT_TRUE(key.OpenKey(kProgramKey / "Defaults", false));
  EXPECT_EQ(key.ReadString("query"), "say \"hi\" C:\\dir\\ \xD0\xB6");
  EXPECT_EQ(key.ReadInteger("Negative"), -2);
  EXPECT_EQ(key.ReadBinary("Stamp"), (std::vector<std::uint8_t>{0x00, 0xFF, 0x10}));
}

TEST(RegImport, HostileOrForeignFilesAreRefusedWhole) {
  const std::string head = "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Oxbow\\Trawler]\r\n";
  struct Case {
    std::string text, error;
  } cases[] = {
      {"Windows Registry Editor Version 5.00\n", "does not start with REGEDIT4"},
      {head + "[HKEY_LOCAL_MACHINE\\Software\\Run]\n\"x\"=\"y\"\n", "not one of Trawler's"},
      {head + "[HKEY_CURRENT_USER\\Software\\Oxbow\\TrawlerX]\n", "not one of Trawler's"},
      {head + "[-HKEY_CURRENT_USER\\Software\\Oxbow\\Trawler\\mru]\n", "deleting keys"},
      {head + "\"Path\"=hex(2):25,00\n", "kind this program does not write"},
      {head + "\"Gone\"=-\n", "kind this program does not write"},
      {head + "\"n\"=dword:123456789\n", "bad dword"},
      {head + "\"b\"=hex:0g\n", "bad hex"},
      {head + "\"s\"=\"no end\n", "closing quote"},
      {head + "\"s\"=\"a\\tb\"\n", "unknown escape"},
      {"REGEDIT4\n\"early\"=\"value\"\n", "before any key"},
      {head + "[HKEY_CURRENT_USER\\Software\\Oxbow\\Trawler\\a\\\\b]\n", "empty name"},
  };
  for (const Case &c : cases) {
    const RegImportParse parsed = ParseRegText(c.text);
    EXPECT_NE(parsed.Error.find(c.error), std::string::npos) << c.text << " -> " << parsed.Error;
    EXPECT_TRUE(parsed.Keys.empty());
  }

  // A good key before a bad one: nothing of the file reaches the store.
  TempFolder folder;
  platform::RegistryStore store(folder.Path() / "store");
  const std::filesystem::path file = folder.Path() / "bad.reg";
  Write(file, head + "\"Fine\"=\"yes\"\n\n[HKEY_CLASSES_ROOT\\.twf]\n@=\"x\"\n");
  const RegImportResult result = ImportRegFile(store, file.string());
  EXPECT_NE(result.Error.find("line 6"), std::string::npos) << result.Error;
  platform::RegKey key(store);
  EXPECT_FALSE(key.OpenKey(kProgramKey, false));
}

TEST(RegImport, TextsMaySpanLinesAndHexMayContinue) {
  const RegImportParse parsed = ParseRegText(
      "\xEF\xBB\xBFREGEDIT4\n\n; a comment\n[hkey_current_user\\software\\oxbow\\trawler\\Main]\n"
      "\"two\"=\"first\nsecond\"\n\"bytes\"=hex:01,02,\\\n  03\n@=dword:0000000a\n");
  ASSERT_EQ(parsed.Error, "");
  ASSERT_EQ(parsed.Keys.size(), 1u);
  EXPECT_EQ(parsed.Keys[0].Path, "Main");
  ASSERT_EQ(parsed.Keys[0].Values.size(), 3u);
  EXPECT_EQ(parsed.Keys[0].Values[0].Text, "first\nsecond");
  EXPECT_EQ(parsed.Keys[0].Values[1].Bytes, (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_EQ(parsed.Keys[0].Values[2].Name, "");
  EXPECT_EQ(parsed.Keys[0].Values[2].Number, 10);
}

}  // namespace
}  // namespace trawler::settings::testing
