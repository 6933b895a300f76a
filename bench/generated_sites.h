#pragma once
// The generated site files of the loading benchmarks: `files` files of `sitesPerFile` sites,
// each site with the inputs, outputs and categories of a typical description.

#include <filesystem>
#include <fstream>
#include <string>

inline std::string SiteText(int file, int site) {
  const std::string id = "s" + std::to_string(site);
  const std::string host = "http://f" + std::to_string(file) + "-" + id + ".example/";
  std::string t;
  t += "  site\n  {\n";
  t += "    caption=Site " + std::to_string(file) + "." + std::to_string(site) + "\n";
  t += "    id=" + id + "\n";
  t += "    region=" + std::string(site % 2 ? "Europe" : "World") + "\n";
  t += "    url=" + host + "\n    dateformat=dd|.|mm|.|yyyy\n    boolean=1101\n";
  t += "    category\n    {\n      1=1\n      2=" + std::to_string(2 + file % 5) + "\n    }\n";
  t += "    description\n    {\n      A generated site for measuring the loader.\n    }\n";
  t += "    cgi1\n    {\n      1=" + host + "search\n      -1=" + host + "find\n    }\n";
  t += "    cgi2\n    {\n      -1=" + host + "search\n    }\n";
  t += "    inputs\n    {\n";
  t += "      input\n      {\n        name=q\n        inputtype=query\n        required=1\n"
       "        {\n          andb=+\n          exactbe=\"\n        }\n      }\n";
  t += "      input\n      {\n        name=start\n        inputtype=pagenum\n        type=2\n"
       "        default=0\n        koeff=1\n      }\n";
  t += "      input\n      {\n        name=lang\n        inputtype=language\n        {\n"
       "          en=en\n          de=de\n          ru=ru\n        }\n      }\n";
  t += "    }\n    outputs\n    {\n      output\n      {\n        outputtype=result\n        {\n";
  t += "          -1=<li class=\"hit\"><a href=\"%URL%\">%TITLE%</a><p>%DESCRIPTION%</p></li>\n";
  t += "          -1=<b class=\"total\">%COUNT%</b>\n";
  t += "        }\n      }\n    }\n  }\n";
  return t;
}

inline void WriteGeneratedSites(const std::filesystem::path &dir, int files, int sitesPerFile) {
  std::filesystem::create_directories(dir);
  for (int f = 0; f < files; ++f) {
    std::ofstream out(dir / ("gen" + std::to_string(f) + ".sdf"), std::ios::binary);
    out << "general\n{\n  id=gen" << f << "\n  version=1.0\n  date=10 dec 2026\n}\n";
    out << "categories\n{\n  " << (2 + f % 5) << "=;1;Category " << f % 5 << ";Generated\n}\n";
    out << "sites\n{\n";
    for (int s = 0; s < sitesPerFile; ++s) out << SiteText(f, s);
    out << "}\n";
  }
}
