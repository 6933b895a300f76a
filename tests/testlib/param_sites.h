#pragma once
// A site file for tests of the search parameters: two sites of the root category "0" on
// one server (base, e.g. "http://127.0.0.1:4711"). "dated" (path /dated) takes a query, a
// date range written yyyy-mm-dd, a sort order (Date=d, Rank=r) and a street; "translate"
// (path /translate) a query, a language pair (English, German / English, French) and a
// sort order of its own (Newest=new, Best=best).

#include <string>

namespace trawler::testsupport {

inline std::string ParamSitesFile(const std::string &base) {
  const auto site = [&](const std::string &id, const std::string &inputs) {
    return "  site\n  {\n    caption=" + id + "\n    id=" + id +
           "\n    region=World\n    url=" + base + "/" +
           "\n    category\n    {\n      c0=0\n"
           "    }\n    cgi1\n    {\n      -1=" +
           base + "/" + id +
           "\n    }\n    inputs\n    {\n      input\n      {\n        name=q\n"
           "        inputtype=query\n      }\n" +
           inputs +
           "    }\n    outputs\n    {\n      output\n      {\n        outputtype=result\n"
           "        {\n          -1=<li><a href=\"%URL%\">%TITLE%</a></li>\n        }\n"
           "      }\n    }\n  }\n";
  };
  const auto input = [](const std::string &name, const std::string &role,
                        const std::string &extra = "") {
    return "      input\n      {\n        name=" + name + "\n" + extra +
           "        inputtype=" + role + "\n      }\n";
  };
  return "general\n{\n  id=params\n  version=1.0\n}\ncategories\n{\n"
         "  0=;0;Common search;Every general web site\n}\nsites\n{\n" +
         site("dated",
              input("from", "dateb", "        format=yyyy-mm-dd\n") +
                  input("to", "datee", "        format=yyyy-mm-dd\n") +
                  input("order", "sort", "        {\n        Date=d\n        Rank=r\n        }\n") +
                  input("street", "street")) +
         site("translate",
              input("sl", "langfrom",
                    "        {\n        English=en\n        German=de\n        }\n") +
                  input("tl", "langto",
                        "        {\n        English=en\n        French=fr\n        }\n") +
                  input("sort", "sort",
                        "        {\n        Newest=new\n        Best=best\n        }\n")) +
         "}\n";
}

}  // namespace trawler::testsupport
