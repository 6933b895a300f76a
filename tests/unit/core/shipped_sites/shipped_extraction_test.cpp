// Each shipped site's description, run over a fixture page written to the documented
// structure of that site's answer: the request built from the site's example query, the hits
// the real extraction code cuts from the page (title, absolute address, description, date),
// the total, and the request for the next page.

#include <gtest/gtest.h>

#include <set>

#include "core/extraction.h"
#include "shipped_env.h"
#include "support/text/dates.h"

namespace trawler::core::testing {
namespace {

struct ExpectedHit {
  std::string title, url, description;
  int year = 0, month = 0, day = 0;  // year 0: no date
};

struct SiteCase {
  std::string key, category, fixture;
  std::string firstUrl, firstBody;  // body only for POST
  std::vector<ExpectedHit> hits;
  int total = 0;
  std::string nextUrl, nextBody;  // empty: the site has no next page here
  std::string presearchUrl = {}, presearchFixture = {};
};

const std::vector<SiteCase> &Cases() {
  static const std::vector<SiteCase> cases = {
      {"duckduckgo:html",
       "0",
       "duckduckgo-html.html",
       "https://html.duckduckgo.com/html/",
       "q=python+programming+language&kl=wt-wt",
       {// The advertisement is skipped; inline tags become spaces. Addresses are the
        // redirector's, whose percent-encoded target stays as it is.
        {"Welcome to Python .org",
         "https://duckduckgo.com/l/?uddg=https%3A%2F%2Fwww.python.org%2F&rut=7f3c",
         "The official home of the Python Programming Language ."},
        {"Python (programming language) - Wikipedia",
         "https://duckduckgo.com/l/"
         "?uddg=https%3A%2F%2Fen.wikipedia.org%2Fwiki%2FPython_(programming_language)&rut=91ab",
         "Python is a high-level, general-purpose programming language."},
        {"The Python Tutorial \u2014 Python 3 documentation",
         "https://duckduckgo.com/l/"
         "?uddg=https%3A%2F%2Fdocs.python.org%2F3%2Ftutorial%2Findex.html%3Fhighlight%3Dloop&rut="
         "c0de",
         "Python is an easy to learn, powerful programming language."}},
       0,
       "https://html.duckduckgo.com/html/",
       "q=python+programming+language&kl=wt-wt&s=10&dc=11&v=l&o=json&api=d.js&vqd=4-"
       "31415926535897932384"},
      {"duckduckgo:lite",
       "5",
       "duckduckgo-lite.html",
       "https://lite.duckduckgo.com/lite/",
       "q=python+programming+language&kl=wt-wt",
       {{"Welcome to Python.org",
         "https://duckduckgo.com/l/?uddg=https%3A%2F%2Fwww.python.org%2F&rut=7f3c",
         "The official home of the Python Programming Language."},
        {"Python Tutorial - W3Schools",
         "https://duckduckgo.com/l/?uddg=https%3A%2F%2Fwww.w3schools.com%2Fpython%2F&rut=55aa",
         "Well organized and easy to understand Web building tutorials."},
        {"Real Python Tutorials",
         "https://duckduckgo.com/l/?uddg=https%3A%2F%2Frealpython.com%2F&rut=9911",
         "Learn Python online: tutorials, courses and quizzes."}},
       0,
       "https://lite.duckduckgo.com/lite/",
       "q=python+programming+language&kl=wt-wt&s=23&dc=24&o=json&api=d.js&vqd=4-"
       "27182818284590452353",
       "https://lite.duckduckgo.com/lite/",
       "duckduckgo-lite-home.html"},
      {"mojeek:web",
       "0",
       "mojeek.html",
       "https://www.mojeek.com/search?q=python+programming+language",
       "",
       {{"Welcome to Python.org", "https://www.python.org/",
         "The official home of the Python Programming Language."},
        {"Python (programming language) - Wikipedia",
         "https://en.wikipedia.org/wiki/Python_(programming_language)",
         "Python is a high-level, general-purpose programming language & more."},
        {"The Python Tutorial", "https://docs.python.org/3/tutorial/",
         "Python is an easy to learn, powerful programming language."}},
       0,
       "https://www.mojeek.com/search?q=python+programming+language&s=10",
       ""},
      {"bing:web",
       "5",
       "bing.html",
       "https://www.bing.com/search?q=python+programming+language&first=1",
       "",
       {{"Welcome to Python.org", "https://www.python.org/",
         "The official home of the Python Programming Language."},
        // A wrapped address stays the wrapper (it still leads to the page).
        {"Python (programming language) - Wikipedia",
         "https://www.bing.com/ck/a?!&&p=5d1e&u=a1aHR0cHM6Ly9lbi53aWtpcGVkaWEub3Jn&ntb=1",
         "Python is a high-level, general-purpose programming language."},
        {"The Python Tutorial \u2014 Python 3 documentation", "https://docs.python.org/3/tutorial/",
         "Python is an easy to learn, powerful programming language."}},
       1230000,
       "https://www.bing.com/search?q=python+programming+language&first=11",
       ""},
      {"bing:news",
       "10",
       "bing-news.xml",
       "https://www.bing.com/news/search?q=climate&format=RSS&first=1",
       "",
       {{"Climate talks end with a new deal on \"loss and damage\"",
         "http://www.bing.com/news/apiclick.aspx?ref=FexRss&aid=&tid=6757ab"
         "&url=https%3a%2f%2fwww.example-news.com%2fworld%2fclimate-talks-deal&c=1234567890&mkt=en-"
         "us",
         "Delegates agreed on a fund for countries hit hardest by storms & floods.", 2026, 12, 8},
        {"Glaciers are shrinking faster than expected",
         "http://www.bing.com/news/apiclick.aspx?ref=FexRss&aid=&tid=6757ac"
         "&url=https%3a%2f%2fscience.example.org%2fglaciers%3fid%3d42&c=987&mkt=en-us",
         "A new survey of alpine glaciers shows losses doubling.", 2026, 12, 7},
        {"Cities plant trees to cool streets",
         "http://www.bing.com/news/"
         "apiclick.aspx?ref=FexRss&aid=&tid=6757ad&url=https%3a%2f%2fcity.example.net%2ftrees"
         "&c=55&mkt=en-us",
         "Urban forests lower summer temperatures.", 2026, 12, 6}},
       0,
       "https://www.bing.com/news/search?q=climate&format=RSS&first=11",
       ""},
      {"yahoo:web",
       "0",
       "yahoo.html",
       "https://search.yahoo.com/search?p=python+programming+language&b=1",
       "",
       {{"Welcome to Python.org",
         "https://r.search.yahoo.com/_ylt=AwrFQ;_ylu=Y29sbwNi/RV=2/RE=1765400000/RO=10"
         "/RU=https%3a%2f%2fwww.python.org%2f/RK=2/RS=abcDEF-",
         "The official home of the Python Programming Language."},
        {"Python (programming language) - Wikipedia",
         "https://r.search.yahoo.com/_ylt=AwrFR;_ylu=Y29sbwNi/RV=2/RE=1765400000/RO=10"
         "/RU=https%3a%2f%2fen.wikipedia.org%2fwiki%2fPython_(programming_language)/RK=2/"
         "RS=ghiJKL-",
         "Python is a high-level, general-purpose programming language."},
        {"The Python Tutorial",
         "https://r.search.yahoo.com/_ylt=AwrFS;_ylu=Y29sbwNi/RV=2/RE=1765400000/RO=10"
         "/RU=https%3a%2f%2fdocs.python.org%2f3%2ftutorial%2f/RS=mnoPQR-",
         "Python is an easy to learn, powerful programming language."}},
       0,
       "https://search.yahoo.com/search?p=python+programming+language&b=8",
       ""},
      {"google:news",
       "10",
       "google-news.xml",
       "https://news.google.com/rss/search?q=climate&hl=en-US&gl=US&ceid=US:en",
       "",
       {{"Climate summit reaches late deal - Example Times",
         "https://news.google.com/rss/articles/CBMiVWh0dHBzOi8vZXhhbXBsZQ?oc=5", "Example Times",
         2026, 12, 9},
        {"Heat records broken across Europe - Daily Example",
         "https://news.google.com/rss/articles/CBMiQmh0dHBzOi8vZGFpbHk?oc=5", "Daily Example", 2026,
         12, 8},
        {"What the new climate fund means - Example Radio",
         "https://news.google.com/rss/articles/CBMiRmh0dHBzOi8vcmFkaW8?oc=5", "Example Radio", 2026,
         12, 7}},
       0,
       "",
       ""},
      {"wikimedia:enwiki",
       "30",
       "wikipedia-en.html",
       "https://en.wikipedia.org/wiki/"
       "Special:Search?search=metasearch+engine&fulltext=1&ns0=1&limit=20&offset=0",
       "",
       {{"Metasearch engine", "https://en.wikipedia.org/wiki/Metasearch_engine",
         "A metasearch engine (or search aggregator) is an online information retrieval tool.",
         2026, 12, 3},
        {"Search engine", "https://en.wikipedia.org/wiki/Search_engine",
         "A search engine is a software system that provides hyperlinks to web pages.", 2026, 11,
         28},
        {"Dogpile", "https://en.wikipedia.org/wiki/Dogpile",
         "Dogpile is a metasearch engine for information on the World Wide Web & more.", 2025, 5,
         5}},
       2345,
       "https://en.wikipedia.org/wiki/"
       "Special:Search?search=metasearch+engine&fulltext=1&ns0=1&limit=20&offset=20",
       ""},
      {"wikimedia:enwiktionary",
       "30",
       "wiktionary-en.html",
       "https://en.wiktionary.org/wiki/"
       "Special:Search?search=serendipity&fulltext=1&ns0=1&limit=20&offset=0",
       "",
       {{"serendipity", "https://en.wiktionary.org/wiki/serendipity",
         "English Etymology Coined by Horace Walpole in 1754. Noun serendipity (countable and "
         "uncountable)",
         2026, 10, 1},
        {"serendipitous", "https://en.wiktionary.org/wiki/serendipitous",
         "Adjective: by happy chance; fortunate.", 2025, 2, 14},
        {"Serendip", "https://en.wiktionary.org/wiki/Serendip", "An old name of Sri Lanka.", 2024,
         6, 30}},
       87,
       "https://en.wiktionary.org/wiki/"
       "Special:Search?search=serendipity&fulltext=1&ns0=1&limit=20&offset=20",
       ""},
      {"wikimedia:dewiki",
       "30",
       "wikipedia-de.xml",
       "https://de.wikipedia.org/w/"
       "api.php?action=query&format=xml&generator=search&gsrsearch=Suchmaschine"
       "&gsrlimit=20&prop=info%7Cextracts&inprop=url&exintro=1&explaintext=1&exsentences=2&exlimit="
       "20",
       "",
       {{"Suchmaschine", "https://de.wikipedia.org/wiki/Suchmaschine",
         "Eine Suchmaschine ist ein Programm zur Recherche von Dokumenten.", 2026, 12, 1},
        {"Metasuchmaschine", "https://de.wikipedia.org/wiki/Metasuchmaschine",
         "Eine Metasuchmaschine leitet Suchanfragen an mehrere Suchmaschinen weiter & fasst die "
         "Ergebnisse zusammen.",
         2026, 11, 15},
        {"Suchmaschinenoptimierung", "https://de.wikipedia.org/wiki/Suchmaschinenoptimierung",
         "Suchmaschinenoptimierung bezeichnet Ma\u00dfnahmen, die der Sichtbarkeit dienen.", 2025,
         6, 30}},
       0,
       // The continuation values captured from the page carry the query on.
       "https://de.wikipedia.org/w/"
       "api.php?action=query&format=xml&generator=search&gsrsearch=Suchmaschine"
       "&gsrlimit=20&prop=info%7Cextracts&inprop=url&exintro=1&explaintext=1&exsentences=2&exlimit="
       "20"
       "&gsroffset=20&continue=gsroffset%7C%7C",
       ""},
      {"dictorg:dict",
       "50",
       "dictorg.html",
       "https://www.dict.org/bin/Dict?Form=Dict2&Database=*&Query=serendipity",
       "",
       // A page engine: each dictionary's answer is an entry of the answer page, titled
       // with the word and kept apart from the other entries.
       {{"serendipity", "https://www.dict.org/bin/Dict?Form=Dict2&Database=*&Query=serendipity",
         "From The Collaborative International Dictionary of English v.0.48 [gcide]:\n\n"
         "  Serendipity \\Ser`en*dip\"i*ty\\, n.\n"
         "     The faculty of making fortunate and unexpected discoveries by\n"
         "     accident."},
        {"serendipity", "https://www.dict.org/bin/Dict?Form=Dict2&Database=*&Query=serendipity",
         "From WordNet (r) 3.0 (2006) [wn]:\n\n"
         "  serendipity\n"
         "      n 1: good luck in making unexpected and fortunate discoveries"}},
       0,
       "",
       ""},
      {"arxiv:papers",
       "40",
       "arxiv.xml",
       "https://export.arxiv.org/api/query?search_query=all:neural+AND+all:network&sortBy=relevance"
       "&max_results=20&start=0",
       "",
       {{"Deep Neural Networks for Small Data", "http://arxiv.org/abs/2101.00001v2",
         "We study how deep neural networks behave when trained on very small data\nsets &amp; "
         "propose a remedy.",
         2021, 1, 1},
        {"Graph Neural Network Survey", "http://arxiv.org/abs/1905.12345v1",
         "A survey of graph neural network models.", 2019, 5, 29},
        {"Spiking Network Models of Memory", "http://arxiv.org/abs/2312.09999v3",
         "Spiking networks store patterns in synaptic weights.", 2023, 12, 15}},
       48211,
       "https://export.arxiv.org/api/query?search_query=all:neural+AND+all:network&sortBy=relevance"
       "&max_results=20&start=20",
       ""},
      {"crossref:works",
       "40",
       "crossref.json",
       "https://api.crossref.org/works?query=neural+network&rows=20&offset=0",
       "",
       {{"Neural network training on small data", "https://doi.org/10.1000/jen.2021.001", "", 2021,
         3, 15},
        // Only a year and a month: no day, so no date.
        {"A network of neural models", "https://doi.org/10.2000/os.77", ""},
        {"Networks & Neurons: a primer", "https://doi.org/10.3000/x.9", "", 2018, 1, 2}},
       1250431,
       "https://api.crossref.org/works?query=neural+network&rows=20&offset=20",
       ""},
      {"debian:packages",
       "20",
       "debian.html",
       "https://packages.debian.org/"
       "search?keywords=python3&searchon=names&suite=stable&section=all",
       "",
       {{"python3", "https://packages.debian.org/bookworm/python3",
         "interactive high-level object-oriented language (default python3 version)"},
        {"python3-requests", "https://packages.debian.org/bookworm/python3-requests",
         "elegant and simple HTTP library for Python3, built for human beings"},
        {"python3-yaml", "https://packages.debian.org/bookworm/python3-yaml",
         "YAML parser & emitter for Python3"}},
       1234,
       "",
       ""},
      {"npm:packages",
       "20",
       "npm.json",
       "https://registry.npmjs.org/-/v1/search?text=http+client&size=20&from=0",
       "",
       {{"axios", "https://www.npmjs.com/package/axios",
         "Promise based HTTP client for the browser and node.js", 2024, 12, 4},
        {"got", "https://www.npmjs.com/package/got",
         "Human-friendly and powerful HTTP request library for Node.js", 2024, 11, 21},
        {"@hapi/wreck", "https://www.npmjs.com/package/%40hapi%2Fwreck", "HTTP client utilities",
         2024, 3, 15}},
       2817,
       "https://registry.npmjs.org/-/v1/search?text=http+client&size=20&from=20",
       ""},
      {"alpine:packages",
       "20",
       "alpine.html",
       "https://pkgs.alpinelinux.org/packages?name=*curl*&branch=edge",
       "",
       {{"curl", "https://pkgs.alpinelinux.org/package/edge/main/x86_64/curl", "8.11.1-r0", 2024,
         12, 11},
        {"curl-dev", "https://pkgs.alpinelinux.org/package/edge/main/x86_64/curl-dev", "8.11.1-r0",
         2024, 12, 11},
        {"curlftpfs", "https://pkgs.alpinelinux.org/package/edge/community/aarch64/curlftpfs",
         "0.9.2-r3", 2023, 7, 4}},
       0,
       "https://pkgs.alpinelinux.org/packages?name=*curl*&branch=edge&page=2",
       ""},
      {"github:repositories",
       "20",
       "github.json",
       "https://api.github.com/search/repositories?q=http+client&per_page=20&page=1",
       "",
       {{"curl/curl", "https://github.com/curl/curl",
         "A command line tool and library for transferring data with URL syntax", 2026, 12, 9},
        {"psf/requests", "https://github.com/psf/requests", "A simple, yet elegant, HTTP library.",
         2026, 12, 8},
        // "description": null: title and address only.
        {"someone/tiny-http", "https://github.com/someone/tiny-http", ""}},
       4321,
       "https://api.github.com/search/repositories?q=http+client&per_page=20&page=2",
       ""},
      {"archive:audio",
       "61",
       "archive-audio.xml",
       "https://archive.org/"
       "advancedsearch.php?q=beethoven+AND+mediatype:audio&fl[]=identifier&fl[]=title"
       "&fl[]=description&fl[]=publicdate&rows=50&page=1&output=rss",
       "",
       {{"Beethoven - Symphony No. 9", "https://archive.org/details/beethoven-symphony-9",
         "Symphony No. 9 in D minor, Op. 125, performed live & recorded in 1951.", 2011, 3, 3},
        {"Moonlight Sonata (78rpm)", "https://archive.org/details/78_moonlight-sonata_gbia0001234",
         "Piano Sonata No. 14, transferred from a 78rpm disc.", 2021, 6, 5},
        {"Fur Elise", "https://archive.org/details/fur-elise-public-domain",
         "A public domain recording.", 2007, 12, 31}},
       0,
       "https://archive.org/"
       "advancedsearch.php?q=beethoven+AND+mediatype:audio&fl[]=identifier&fl[]=title"
       "&fl[]=description&fl[]=publicdate&rows=50&page=2&output=rss",
       ""},
      {"archive:movies",
       "80",
       "archive-films.xml",
       "https://archive.org/"
       "advancedsearch.php?q=apollo+AND+mediatype:movies&fl[]=identifier&fl[]=title"
       "&fl[]=description&fl[]=publicdate&rows=50&page=1&output=rss",
       "",
       {{"Apollo 11 Launch", "https://archive.org/details/apollo-11-launch",
         "NASA footage of the Apollo 11 launch, July 1969.", 2016, 7, 20},
        {"Apollo 13: Houston, We've Got a Problem",
         "https://archive.org/details/HoustonWeveGotAProblem", "NASA documentary film (1970).",
         2009, 4, 14},
        {"Apollo Missions Overview", "https://archive.org/details/apollo-missions",
         "An overview of the Apollo programme.", 2010, 1, 1}},
       0,
       "https://archive.org/"
       "advancedsearch.php?q=apollo+AND+mediatype:movies&fl[]=identifier&fl[]=title"
       "&fl[]=description&fl[]=publicdate&rows=50&page=2&output=rss",
       ""},
      {"stackexchange:stackoverflow",
       "70",
       "stackoverflow.json",
       "https://api.stackexchange.com/2.3/search/"
       "advanced?q=utf-8+decoding&site=stackoverflow&order=desc"
       "&sort=relevance&pagesize=20&page=1",
       "",
       // The asker's own "link" comes first in each question and is not taken.
       {{"UnicodeDecodeError, invalid continuation byte",
         "https://stackoverflow.com/questions/5552555/unicodedecodeerror-invalid-continuation-byte",
         ""},
        {"Converting UTF-8 to ISO-8859-1 in Java: how to keep it as \"single byte\" (it's wide)",
         "https://stackoverflow.com/questions/655891/converting-utf-8-to-iso-8859-1-in-java", ""},
        {"UTF-8 decoding in C without a library",
         "https://stackoverflow.com/questions/123456/utf-8-decoding-in-c", ""}},
       0,
       "https://api.stackexchange.com/2.3/search/"
       "advanced?q=utf-8+decoding&site=stackoverflow&order=desc"
       "&sort=relevance&pagesize=20&page=2",
       ""},
      {"stackexchange:superuser",
       "70",
       "superuser.json",
       "https://api.stackexchange.com/2.3/search/"
       "advanced?q=bluetooth+headset&site=superuser&order=desc"
       "&sort=relevance&pagesize=20&page=1",
       "",
       {{"Bluetooth headset microphone not working",
         "https://superuser.com/questions/1700001/bluetooth-headset-microphone-not-working", ""},
        {"Headset sound is choppy",
         "https://superuser.com/questions/1700002/headset-sound-is-choppy", ""}},
       0,
       "https://api.stackexchange.com/2.3/search/"
       "advanced?q=bluetooth+headset&site=superuser&order=desc"
       "&sort=relevance&pagesize=20&page=2",
       ""},
      {"stackexchange:askubuntu",
       "70",
       "askubuntu.json",
       "https://api.stackexchange.com/2.3/search/"
       "advanced?q=wifi+driver&site=askubuntu&order=desc&sort=relevance&pagesize=20&page=1",
       "",
       {{"How do I install the Broadcom wifi driver?",
         "https://askubuntu.com/questions/55148/how-do-i-install-the-broadcom-wifi-driver", ""},
        {"Wifi driver missing after upgrade to 24.04 \"no Wi-Fi adapter found\"",
         "https://askubuntu.com/questions/1531002/wifi-driver-missing-after-upgrade-to-24-04", ""}},
       0,
       "https://api.stackexchange.com/2.3/search/"
       "advanced?q=wifi+driver&site=askubuntu&order=desc&sort=relevance&pagesize=20&page=2",
       ""},
      {"stackexchange:serverfault",
       "70",
       "serverfault.json",
       "https://api.stackexchange.com/2.3/search/"
       "advanced?q=nginx+reverse+proxy&site=serverfault&order=desc&sort=relevance&pagesize=20&page="
       "1",
       "",
       {{"Nginx reverse proxy to a subdirectory",
         "https://serverfault.com/questions/441991/nginx-reverse-proxy-to-a-subdirectory", ""},
        {"WebSockets behind nginx don't upgrade",
         "https://serverfault.com/questions/1147002/websockets-behind-nginx-don-t-upgrade", ""},
        {"X-Forwarded-For lost by the proxy",
         "https://serverfault.com/questions/1180003/x-forwarded-for-lost-by-the-proxy", ""}},
       0,
       "https://api.stackexchange.com/2.3/search/"
       "advanced?q=nginx+reverse+proxy&site=serverfault&order=desc&sort=relevance&pagesize=20&page="
       "2",
       ""},
      {"stackexchange:unix",
       "70",
       "unix.json",
       "https://api.stackexchange.com/2.3/search/"
       "advanced?q=bash+array&site=unix&order=desc&sort=relevance&pagesize=20&page=1",
       "",
       {{"How to loop over an array in bash & keep the index",
         "https://unix.stackexchange.com/questions/402750/modify-global-variable-in-while-loop",
         ""},
        {"Bash associative array keys in insertion order",
         "https://unix.stackexchange.com/questions/751002/"
         "bash-associative-array-keys-in-insertion-order",
         ""}},
       0,
       "https://api.stackexchange.com/2.3/search/"
       "advanced?q=bash+array&site=unix&order=desc&sort=relevance&pagesize=20&page=2",
       ""},
      {"wikimedia:frwiki",
       "30",
       "wikipedia-fr.xml",
       "https://fr.wikipedia.org/w/"
       "api.php?action=query&format=xml&generator=search&gsrsearch=moteur+de+recherche"
       "&gsrlimit=20&prop=info%7Cextracts&inprop=url&exintro=1&explaintext=1&exsentences=2&exlimit="
       "20",
       "",
       {{"Moteur de recherche", "https://fr.wikipedia.org/wiki/Moteur_de_recherche",
         "Un moteur de recherche est une application web permettant de trouver des ressources.",
         2026, 11, 30},
        // The address stays percent-encoded as the wiki gives it.
        {"M\u00e9tamoteur", "https://fr.wikipedia.org/wiki/M%C3%A9tamoteur",
         "Un m\u00e9tamoteur est un moteur de recherche qui puise ses informations \u00e0 travers "
         "plusieurs moteurs.",
         2026, 10, 2},
        {"Optimisation pour les moteurs de recherche",
         "https://fr.wikipedia.org/wiki/Optimisation_pour_les_moteurs_de_recherche",
         "L'optimisation pour les moteurs de recherche regroupe des techniques & des pratiques.",
         2025, 9, 14}},
       0,
       "https://fr.wikipedia.org/w/"
       "api.php?action=query&format=xml&generator=search&gsrsearch=moteur+de+recherche"
       "&gsrlimit=20&prop=info%7Cextracts&inprop=url&exintro=1&explaintext=1&exsentences=2&exlimit="
       "20&gsroffset=20&continue=gsroffset%7C%7C",
       ""},
      {"wikimedia:dewiktionary",
       "50",
       "wiktionary-de.xml",
       "https://de.wiktionary.org/w/"
       "api.php?action=query&format=xml&generator=search&gsrsearch=Haus"
       "&gsrlimit=20&prop=info%7Cextracts&inprop=url&exintro=1&explaintext=1&exsentences=2&exlimit="
       "20",
       "",
       {{"Haus", "https://de.wiktionary.org/wiki/Haus",
         "Haus (Deutsch) Substantiv, n. Worttrennung: Haus, Plural: H\u00e4u\u00b7ser", 2026, 12,
         5},
        {"Hausaufgabe", "https://de.wiktionary.org/wiki/Hausaufgabe",
         "Hausaufgabe (Deutsch) Substantiv, f. Bedeutungen: Aufgabe, die zu Hause erledigt wird",
         2026, 8, 19},
        {"Haushalt", "https://de.wiktionary.org/wiki/Haushalt",
         "Haushalt (Deutsch) Substantiv, m. Bedeutungen: Gesamtheit der Personen, die zusammen "
         "wohnen",
         2025, 1, 31}},
       0,
       "https://de.wiktionary.org/w/"
       "api.php?action=query&format=xml&generator=search&gsrsearch=Haus"
       "&gsrlimit=20&prop=info%7Cextracts&inprop=url&exintro=1&explaintext=1&exsentences=2&exlimit="
       "20&gsroffset=20&continue=gsroffset%7C%7C",
       ""},
      {"wikimedia:envoyage",
       "110",
       "wikivoyage-en.xml",
       "https://en.wikivoyage.org/w/"
       "api.php?action=query&format=xml&generator=search&gsrsearch=lisbon"
       "&gsrlimit=20&prop=info%7Cextracts&inprop=url&exintro=1&explaintext=1&exsentences=2&exlimit="
       "20",
       "",
       {{"Lisbon", "https://en.wikivoyage.org/wiki/Lisbon",
         "Lisbon (Portuguese: Lisboa) is the capital of Portugal. It is a city of hills, trams & "
         "viewpoints.",
         2026, 12, 8},
        {"Lisbon/Baixa", "https://en.wikivoyage.org/wiki/Lisbon/Baixa",
         "Baixa is the downtown district of Lisbon, rebuilt after the 1755 earthquake.", 2026, 9,
         21},
        {"Sintra", "https://en.wikivoyage.org/wiki/Sintra",
         "Sintra is a town in the hills near Lisbon, known for its palaces.", 2026, 7, 4}},
       0,
       "https://en.wikivoyage.org/w/"
       "api.php?action=query&format=xml&generator=search&gsrsearch=lisbon"
       "&gsrlimit=20&prop=info%7Cextracts&inprop=url&exintro=1&explaintext=1&exsentences=2&exlimit="
       "20&gsroffset=20&continue=gsroffset%7C%7C",
       ""},
      {"wikimedia:devoyage",
       "110",
       "wikivoyage-de.xml",
       "https://de.wikivoyage.org/w/"
       "api.php?action=query&format=xml&generator=search&gsrsearch=Lissabon"
       "&gsrlimit=20&prop=info%7Cextracts&inprop=url&exintro=1&explaintext=1&exsentences=2&exlimit="
       "20",
       "",
       {{"Lissabon", "https://de.wikivoyage.org/wiki/Lissabon",
         "Lissabon ist die Hauptstadt Portugals und liegt an der M\u00fcndung des Tejo.", 2026, 11,
         11},
        {"Lissabon/Alfama", "https://de.wikivoyage.org/wiki/Lissabon/Alfama",
         "Die Alfama ist das \u00e4lteste Viertel Lissabons.", 2026, 6, 1},
        {"Cascais", "https://de.wikivoyage.org/wiki/Cascais",
         "Cascais ist ein K\u00fcstenort westlich von Lissabon.", 2025, 12, 24}},
       0,
       // The last page: no continuation values, so no next page.
       "",
       ""},
      {"wikimedia:commons",
       "90",
       "commons-images.xml",
       "https://commons.wikimedia.org/w/"
       "api.php?action=query&format=xml&generator=search&gsrsearch=filetype:bitmap+tabby+cat"
       "&gsrnamespace=6&gsrlimit=20&prop=info%7Cimageinfo&inprop=url&iiprop=timestamp%7Curl",
       "",
       {{"Tabby cat with blue eyes.jpg",
         "https://commons.wikimedia.org/wiki/File:Tabby_cat_with_blue_eyes.jpg", "", 2014, 5, 4},
        {"Tabby cat sleeping.png", "https://commons.wikimedia.org/wiki/File:Tabby_cat_sleeping.png",
         "", 2019, 11, 23},
        // The title's entity is decoded; the address keeps its percent-escape.
        {"Cat & kitten (tabby).jpg",
         "https://commons.wikimedia.org/wiki/File:Cat_%26_kitten_(tabby).jpg", "", 2021, 2, 28}},
       0,
       "https://commons.wikimedia.org/w/"
       "api.php?action=query&format=xml&generator=search&gsrsearch=filetype:bitmap+tabby+cat"
       "&gsrnamespace=6&gsrlimit=20&prop=info%7Cimageinfo&inprop=url&iiprop=timestamp%7Curl"
       "&gsroffset=20&continue=gsroffset%7C%7C",
       ""},
      {"wikimedia:commonsvideo",
       "100",
       "commons-video.xml",
       "https://commons.wikimedia.org/w/"
       "api.php?action=query&format=xml&generator=search&gsrsearch=filetype:video+moon+landing"
       "&gsrnamespace=6&gsrlimit=20&prop=info%7Cimageinfo&inprop=url&iiprop=timestamp%7Curl",
       "",
       {{"Apollo 11 first step.webm",
         "https://commons.wikimedia.org/wiki/File:Apollo_11_first_step.webm", "", 2012, 7, 20},
        {"Apollo 17 moonwalk.ogv", "https://commons.wikimedia.org/wiki/File:Apollo_17_moonwalk.ogv",
         "", 2010, 12, 14}},
       0,
       "",
       ""},
      {"openverse:images",
       "90",
       "openverse-images.json",
       "https://api.openverse.org/v1/images/?q=tabby+cat&page_size=20&page=1",
       "",
       {{"Tabby Cat", "https://www.flickr.com/photos/51035581808@N01/2540104457", "Joe Cat", 2020,
         4, 4},
        {"File:Tabby cat on a wall.jpg", "https://commons.wikimedia.org/w/index.php?curid=123456",
         "Muriel", 2022, 11, 30},
        // "creator": null gives no description.
        {"Tabby & tuxedo", "https://www.rawpixel.com/image/1234567", "", 2021, 6, 15}},
       10000,
       "https://api.openverse.org/v1/images/?q=tabby+cat&page_size=20&page=2",
       ""},
      {"openverse:audio",
       "61",
       "openverse-audio.json",
       "https://api.openverse.org/v1/audio/?q=piano&page_size=20&page=1",
       "",
       {{"Piano Loop 03", "https://freesound.org/people/pianist/sounds/412345", "pianist", 2021, 3,
         9},
        // The album's own title and address, later in the result, are not taken.
        {"Nocturne for Piano", "https://www.jamendo.com/track/1501234", "Anna Keys", 2019, 12, 1}},
       2,
       "https://api.openverse.org/v1/audio/?q=piano&page_size=20&page=2",
       ""},
      {"openlibrary:books",
       "120",
       "openlibrary.json",
       "https://openlibrary.org/search.json?q=fantastic+mr+fox&fields=key%2Ctitle%2Cauthor_name"
       "&limit=20&page=1",
       "",
       {{"Fantastic Mr Fox", "https://openlibrary.org/works/OL45804W", "Roald Dahl"},
        {"Fantastic Mr. Fox: the screenplay", "https://openlibrary.org/works/OL20975843W",
         "Wes Anderson"},
        // A work without authors: its title is the last field.
        {"Fantastic Mr Fox (study guide)", "https://openlibrary.org/works/OL17930368W", ""}},
       57,
       "https://openlibrary.org/search.json?q=fantastic+mr+fox&fields=key%2Ctitle%2Cauthor_name"
       "&limit=20&page=2",
       ""},
      {"googlebooks:books",
       "120",
       "googlebooks.json",
       "https://www.googleapis.com/books/v1/"
       "volumes?q=the+google+story&printType=books&maxResults=20&startIndex=0",
       "",
       {{"The Google Story",
         "https://books.google.com/books/about/The_Google_Story.html?hl=&id=zyTCAlFPjgYC",
         "\"Here is the story behind one of the most remarkable Internet successes of our time.\""},
        // No snippet, and fields that the first volume had are missing.
        {"Inside the Google Story",
         "https://books.google.com/books/about/Inside_the_Google_Story.html?hl=&id=AbCdEfGhIjkC",
         ""},
        {"Googled", "https://books.google.com/books/about/Googled.html?hl=&id=XyZ0123456sC",
         "The story of how Google changed the media business."}},
       1290,
       "https://www.googleapis.com/books/v1/"
       "volumes?q=the+google+story&printType=books&maxResults=20&startIndex=20",
       ""},
      {"gutendex:books",
       "120",
       "gutendex.json",
       "https://gutendex.com/books/?search=frankenstein",
       "",
       // The anonymous book and the one without an HTML edition are not listed.
       {{"Frankenstein; Or, The Modern Prometheus",
         "https://www.gutenberg.org/ebooks/84.html.images", "Shelley, Mary Wollstonecraft"},
        {"Frankenstein; Or, The Modern Prometheus (1818 edition)",
         "https://www.gutenberg.org/ebooks/41445.html.images", "Shelley, Mary Wollstonecraft"}},
       44,
       // The next page is the address the answer names.
       "https://gutendex.com/books/?page=2&search=frankenstein",
       ""},
      {"gitlab:projects",
       "20",
       "gitlab.json",
       "https://gitlab.com/api/v4/"
       "projects?search=static+site+generator&simple=true&order_by=similarity&per_page=20&page=1",
       "",
       // The namespace objects start like projects but make no hit.
       {{"Jane Doe / quickpage", "https://gitlab.com/janedoe/quickpage", "", 2026, 11, 20},
        // "description": null.
        {"Pages Team / tools / site-builder", "https://gitlab.com/pages-team/tools/site-builder",
         "", 2025, 3, 2}},
       0,
       "https://gitlab.com/api/v4/"
       "projects?search=static+site+generator&simple=true&order_by=similarity&per_page=20&page=2",
       ""},
      {"codeberg:repositories",
       "20",
       "codeberg.json",
       "https://codeberg.org/api/v1/repos/search?q=matrix+client&mode=source&limit=20&page=1",
       "",
       // The owners' own names, addresses and descriptions are not taken.
       {{"chatwithme/hearth", "https://codeberg.org/chatwithme/hearth",
         "A friendly Matrix client for the desktop, written in Rust.", 2026, 12, 1},
        {"kim/tui-matrix", "https://codeberg.org/kim/tui-matrix", "", 2025, 7, 14}},
       0,
       "https://codeberg.org/api/v1/repos/search?q=matrix+client&mode=source&limit=20&page=2",
       ""},
      {"fdroid:apps",
       "20",
       "fdroid.json",
       "https://search.f-droid.org/api/search_apps?q=podcast&lang=en",
       "",
       {{"AntennaPod", "https://f-droid.org/en/packages/de.danoeh.antennapod",
         "Easy-to-use, flexible and open-source podcast manager"},
        {"Podverse", "https://f-droid.org/en/packages/com.podverse.fdroid",
         "Podcast app with clips, playlists & sync"},
        {"Escapepod", "https://f-droid.org/en/packages/com.y20k.escapepod",
         "Simple podcast player"}},
       0,
       "",
       ""},
      {"archlinux:packages",
       "20",
       "archlinux.html",
       "https://archlinux.org/packages/?q=nginx&page=1",
       "",
       {{"nginx", "https://archlinux.org/packages/extra/x86_64/nginx/",
         "Lightweight HTTP server and IMAP/POP3 proxy server", 2026, 8, 14},
        {"nginx-mainline", "https://archlinux.org/packages/extra/x86_64/nginx-mainline/",
         "Lightweight HTTP server and IMAP/POP3 proxy server, mainline release", 2026, 11, 27},
        // The last-updated column, not the flag date.
        {"nginx-mod-brotli", "https://archlinux.org/packages/extra/any/nginx-mod-brotli/",
         "Brotli compression module for nginx & nginx-mainline", 2025, 2, 3}},
       0,
       "https://archlinux.org/packages/?q=nginx&page=2",
       ""},
      {"ubuntu:packages",
       "20",
       "ubuntu.html",
       "https://packages.ubuntu.com/search?keywords=python3&searchon=names&suite=noble&section=all",
       "",
       {{"python3", "https://packages.ubuntu.com/noble/python3",
         "interactive high-level object-oriented language (default python3 version)"},
        // The first suite of a package is taken; the updates suite is not a hit of its own.
        {"python3-apt", "https://packages.ubuntu.com/noble/python3-apt",
         "Python 3 interface to libapt-pkg"}},
       2345,
       "",
       ""},
      {"remotive:jobs",
       "130",
       "remotive.json",
       "https://remotive.com/api/remote-jobs?search=python&limit=20",
       "",
       {{"Senior Python Engineer",
         "https://remotive.com/remote-jobs/software-dev/senior-python-engineer-1913011",
         "Acme Analytics<br>Europe", 2026, 12, 2},
        {"Data Engineer (Python & SQL)",
         "https://remotive.com/remote-jobs/data/python-data-engineer-1912877",
         "Blue Whale<br>Worldwide", 2026, 11, 28}},
       // The jobs of this answer, not the site's "total-job-count".
       2,
       "",
       ""},
      {"jobicy:jobs",
       "130",
       "jobicy.xml",
       "https://jobicy.com/feed/job_feed?search_keywords=python",
       "",
       {{"Senior Python Developer", "https://jobicy.com/jobs/123456-senior-python-developer",
         "Nimbus Labs is hiring a Python developer & mentor.", 2026, 12, 9},
        {"Python Backend Engineer (Django)",
         "https://jobicy.com/jobs/123377-python-backend-engineer-django",
         "Work on our Django services.", 2026, 12, 5}},
       0,
       "",
       ""},
      {"hackernews:stories",
       "10",
       "hackernews-stories.json",
       "https://hn.algolia.com/api/v1/search?query=rust+compiler&tags=story&hitsPerPage=20&page=0",
       "",
       // The "Ask HN" post has no address of its own and is not listed.
       {{"Speeding up the Rust compiler", "https://blog.example.org/rustc-speed", "", 2026, 10, 24},
        {"A Rust compiler in 1000 lines", "https://example.com/tiny-rustc", "", 2025, 6, 1}},
       1234,
       "https://hn.algolia.com/api/v1/search?query=rust+compiler&tags=story&hitsPerPage=20&page=1",
       ""},
      {"hackernews:jobs",
       "130",
       "hackernews-jobs.json",
       "https://hn.algolia.com/api/v1/search?query=engineer&tags=job&hitsPerPage=20&page=0",
       "",
       {{"Acme (YC W22) Is Hiring a Founding Engineer",
         "https://www.ycombinator.com/companies/acme/jobs/abc123-founding-engineer", "", 2026, 11,
         2},
        {"Zeta (YC S19) is hiring a staff engineer", "https://zeta.example/careers", "", 2026, 5,
         20}},
       2,
       "https://hn.algolia.com/api/v1/search?query=engineer&tags=job&hitsPerPage=20&page=1",
       ""},
      {"gdelt:articles",
       "10",
       "gdelt.json",
       "https://api.gdeltproject.org/api/v2/doc/"
       "doc?query=climate&mode=artlist&format=json&maxrecords=50&sort=hybridrel",
       "",
       {{"Climate summit ends with a late deal",
         "https://www.example-times.com/world/2026/12/09/climate-summit-deal", "example-times.com"},
        {"Klimagipfel: Einigung in letzter Minute", "https://nachrichten.example.de/klima/gipfel",
         "nachrichten.example.de"},
        {"Glaciers retreat faster as climate warms", "https://news.example.org/science/glaciers",
         "news.example.org"}},
       0,
       "",
       ""},
      {"openalex:works",
       "40",
       "openalex.json",
       "https://api.openalex.org/works?search=neural+network&per-page=20&page=1",
       "",
       // Sources, authors and institutions nested in a work make no hits.
       {{"Deep learning", "https://openalex.org/W2100837269", "", 2015, 5, 27},
        {"Neural networks & small data", "https://openalex.org/W4385245566", "", 2023, 7, 26}},
       2145678,
       "https://api.openalex.org/works?search=neural+network&per-page=20&page=2",
       ""},
      {"dblp:publications",
       "40",
       "dblp.xml",
       "https://dblp.org/search/publ/api?q=neural+network&format=xml&h=20&f=0",
       "",
       {{"Deep learning.", "https://dblp.org/rec/journals/nature/LeCunBH15",
         "Yann LeCun Yoshua Bengio Geoffrey E. Hinton"},
        // A proceedings volume has editors, not authors.
        {"Proceedings of the Workshop on Neural Network Methods & Tools.",
         "https://dblp.org/rec/conf/nnmt/2024", ""},
        {"Graph neural networks: a survey.", "https://dblp.org/rec/journals/corr/abs-2401-00001",
         "Wei Wang 0001"}},
       123456,
       "https://dblp.org/search/publ/api?q=neural+network&format=xml&h=20&f=20",
       ""},
      {"datacite:dois",
       "40",
       "datacite.json",
       "https://api.datacite.org/dois?query=climate+model&page[size]=20&page[number]=1",
       "",
       {{"Output of a regional climate model for the Alps, 1980-2100",
         "https://datadryad.org/stash/dataset/doi:10.5061/dryad.abc123", "", 2021, 3, 15},
        {"climate-model-tools: v1.4.0", "https://zenodo.org/record/7654321", "", 2023, 2, 20}},
       8812,
       "https://api.datacite.org/dois?query=climate+model&page[size]=20&page[number]=2",
       ""},
      {"radiobrowser:stations",
       "61",
       "radiobrowser.json",
       "https://de1.api.radio-browser.info/json/stations/"
       "search?name=jazz&hidebroken=true&order=clickcount&reverse=true&limit=20&offset=0",
       "",
       {{"Jazz Radio Classic", "http://jazzradio.ice.infomaniak.ch/jazz-wr01-128.mp3",
         "jazz,smooth jazz<br>France", 2026, 1, 1},
        {"Swiss Jazz", "https://stream.srg-ssr.ch/m/rsj/mp3_128", "Switzerland", 2025, 7, 7}},
       0,
       "https://de1.api.radio-browser.info/json/stations/"
       "search?name=jazz&hidebroken=true&order=clickcount&reverse=true&limit=20&offset=20",
       ""},
      {"itunes:songs",
       "61",
       "itunes-songs.json",
       "https://itunes.apple.com/"
       "search?term=upside+down&media=music&entity=song&country=US&limit=50",
       "",
       {{"Upside Down", "https://music.apple.com/us/album/upside-down/1469577723?i=1469577741&uo=4",
         "Jack Johnson<br>Jack Johnson and Friends: Sing-A-Longs and Lullabies for the Film "
         "Curious "
         "George",
         2006, 2, 7},
        {"Upside Down", "https://music.apple.com/us/album/upside-down/654321?i=654329&uo=4",
         "Diana Ross<br>Diana", 1980, 5, 22}},
       2,
       "",
       ""},
      {"itunes:apps",
       "140",
       "itunes-apps.json",
       "https://itunes.apple.com/search?term=note+taking&media=software&country=US&limit=50",
       "",
       {{"Quill - Note Taking", "https://apps.apple.com/us/app/quill-note-taking/id1444383602?uo=4",
         "Productivity<br>Quill Labs Inc.", 2019, 1, 10},
        {"Margins", "https://apps.apple.com/us/app/margins/id987654321?uo=4",
         "Education<br>Paper & Co", 2015, 6, 1}},
       2,
       "",
       ""},
      {"openfoodfacts:food",
       "140",
       "openfoodfacts.json",
       "https://world.openfoodfacts.org/cgi/"
       "search.pl?search_terms=hazelnut+spread&search_simple=1&action=process&json=1"
       "&fields=code%2Cproduct_name%2Curl&page_size=20&page=1",
       "",
       // The product without a name is not listed.
       {{"Nutella", "https://world.openfoodfacts.org/product/3017620422003/nutella-ferrero", ""},
        {"Hazelnut spread with cocoa",
         "https://world.openfoodfacts.org/product/8000500310427/hazelnut-spread-with-cocoa", ""},
        {"Creamy Hazelnut Spread",
         "https://world.openfoodfacts.org/product/0051500255162/creamy-hazelnut-spread", ""}},
       231,
       "https://world.openfoodfacts.org/cgi/"
       "search.pl?search_terms=hazelnut+spread&search_simple=1&action=process&json=1"
       "&fields=code%2Cproduct_name%2Curl&page_size=20&page=2",
       ""},
      {"openfoodfacts:products",
       "140",
       "openproductsfacts.json",
       "https://world.openproductsfacts.org/cgi/"
       "search.pl?search_terms=kettle&search_simple=1&action=process&json=1"
       "&fields=code%2Cproduct_name%2Curl&page_size=20&page=1",
       "",
       {{"Electric kettle 1.7 l",
         "https://world.openproductsfacts.org/product/5011773071235/electric-kettle-1-7-l", ""},
        {"Stovetop kettle",
         "https://world.openproductsfacts.org/product/4008146012345/stovetop-kettle", ""}},
       12,
       "https://world.openproductsfacts.org/cgi/"
       "search.pl?search_terms=kettle&search_simple=1&action=process&json=1"
       "&fields=code%2Cproduct_name%2Curl&page_size=20&page=2",
       ""},
      {"flickr:photos",
       "90",
       "flickr.xml",
       // Words become tags joined by commas.
       "https://www.flickr.com/services/feeds/"
       "photos_public.gne?tags=tabby%2Ccat&tagmode=all&format=atom&lang=en-us",
       "",
       {{"Tabby on the sofa", "https://www.flickr.com/photos/catfan/53412345678/", "Cat Fan", 2026,
         12, 9},
        {"Tabby kitten & ball", "https://www.flickr.com/photos/m_ueller/53400000001/",
         "M. M\u00fcller", 2026, 12, 7}},
       0,
       "",
       ""},
      {"sepiasearch:videos",
       "100",
       "sepiasearch.json",
       "https://sepiasearch.org/api/v1/search/"
       "videos?search=blender+tutorial&sort=-match&count=20&start=0",
       "",
       // The videos' own addresses, not those of their accounts and channels.
       {{"Blender tutorial: modelling a chair", "https://tube.example.org/w/kkGMgK9ZtnKfYAgnEtQxbv",
         "", 2026, 5, 1},
        {"Blender f\u00fcr Einsteiger", "https://peertube.example.de/w/4xQqW8pU2bZm1sH9nVtK3c", "",
         2025, 11, 11}},
       0,
       "https://sepiasearch.org/api/v1/search/"
       "videos?search=blender+tutorial&sort=-match&count=20&start=20",
       ""},
      {"wiby:web",
       "0",
       "wiby.json",
       "https://wiby.me/json/?q=retro+computing&p=1",
       "",
       {{"The Old Computer Museum", "http://www.oldcomputers.example/museum/",
         "Photos and stories of home computers from the 1970s and 1980s."},
        {"Ann's C64 corner", "https://retro.example.net/~ann/c64.html",
         "Retro computing notes: BASIC, disk drives & demos."}},
       0,
       "https://wiby.me/json/?q=retro+computing&p=2",
       ""},
      {"archive:texts",
       "120",
       "archive-texts.xml",
       "https://archive.org/"
       "advancedsearch.php?q=sherlock+holmes+AND+mediatype:texts&fl[]=identifier&fl[]=title"
       "&fl[]=description&fl[]=publicdate&rows=50&page=1&output=rss",
       "",
       {{"The Adventures of Sherlock Holmes", "https://archive.org/details/adventuresofsher00doyl",
         "Doyle, Arthur Conan, Sir, 1859-1930. Published 1892 by Harper & Brothers.", 2007, 3, 22},
        {"The Hound of the Baskervilles", "https://archive.org/details/houndofbaskervil00doyl",
         "Another adventure of Sherlock Holmes.", 2009, 9, 5}},
       0,
       "https://archive.org/"
       "advancedsearch.php?q=sherlock+holmes+AND+mediatype:texts&fl[]=identifier&fl[]=title"
       "&fl[]=description&fl[]=publicdate&rows=50&page=2&output=rss",
       ""},
  };
  return cases;
}

class ShippedExtractionTest : public ShippedSitesTest {
 protected:
  // The state the search driver gives an engine at the start of a search.
  void StartFresh(TEngine &e, const std::string &category) {
    list_->ResultList->Clear();
    list_->Category = category;
    list_->SearchWord = e.Example;
    list_->Matchmode = mmAll;
    e.Active = true;
    e.HitCount = e.PageHits = e.TotalCount = 0;
    e.NextCgi.clear();
    e.NextPageUrl.clear();
    for (auto &input : e.Inputs) {
      input->CurrentValue.clear();
      input->CurrentName = input->Name;
    }
  }
};

TEST_F(ShippedExtractionTest, EverySiteHasAFixtureCase) {
  std::set<std::string> shipped, tested;
  for (const TEngine *e : list_->Engines) shipped.insert(TEngineList::EngineKey(*e));
  for (const auto &c : Cases()) tested.insert(c.key);
  EXPECT_EQ(shipped, tested);
}

TEST_F(ShippedExtractionTest, RulesReadEachSiteFixture) {
  for (const auto &c : Cases()) {
    SCOPED_TRACE(c.key);
    TEngine *e = list_->FindEngine(c.key);
    ASSERT_NE(e, nullptr);
    StartFresh(*e, c.category);
    list_->PrepareEngine(*e);
    auto &http = list_->HttpOf(*e);
    if (!c.presearchFixture.empty()) {
      // The page read first gives the address the query is posted to.
      EXPECT_EQ(http.Url, c.presearchUrl);
      http.FinalUrl = http.Url;
      e->PageText = ReadFixture(c.presearchFixture);
      ReadPresearchPage(*list_, *e);
      list_->BuildSearchRequest(*e);
    }
    EXPECT_EQ(http.Url, c.firstUrl);
    EXPECT_EQ(http.PostBody, c.firstBody);

    http.FinalUrl = http.Url;
    e->PageText = ReadFixture(c.fixture);
    ReadResultPage(*list_, *e);
    auto &results = *list_->ResultList;
    ASSERT_EQ(results.Count(), static_cast<int>(c.hits.size()));
    for (std::size_t i = 0; i < c.hits.size(); ++i) {
      const auto &want = c.hits[i];
      const auto *got = results.Items(static_cast<int>(i));
      EXPECT_EQ(got->Title, want.title) << "hit " << i;
      EXPECT_EQ(got->MainUrl(), want.url) << "hit " << i;
      EXPECT_EQ(got->Description, want.description) << "hit " << i;
      const text::TDateTime date =
          want.year ? *text::TryEncodeDate(want.year, want.month, want.day) : 0;
      EXPECT_EQ(got->Date, date) << "hit " << i;
      EXPECT_EQ(got->Separate, e->EngineType == tEngineType::Page) << "hit " << i;
    }
    EXPECT_EQ(e->TotalCount, c.total);

    const bool more = list_->BuildNextPageRequest(*e);
    EXPECT_EQ(more ? http.Url : "", c.nextUrl);
    EXPECT_EQ(more ? http.PostBody : "", c.nextBody);
  }
}

// The next-page values of the DuckDuckGo endpoints come only from the page's "Next" form:
// a last page (no such form) ends the paging instead of asking for page one again.
TEST_F(ShippedExtractionTest, DuckDuckGoStopsWithoutANextForm) {
  for (const char *key : {"duckduckgo:html", "duckduckgo:lite"}) {
    SCOPED_TRACE(key);
    TEngine *e = list_->FindEngine(key);
    ASSERT_NE(e, nullptr);
    StartFresh(*e, "0");
    e->NextCgi = "https://lite.duckduckgo.com/lite/";
    list_->BuildSearchRequest(*e);
    auto &http = list_->HttpOf(*e);
    http.FinalUrl = http.Url;
    std::string page = ReadFixture(std::string(key) == "duckduckgo:html" ? "duckduckgo-html.html"
                                                                         : "duckduckgo-lite.html");
    page = page.substr(0, page.rfind("<form action="));
    e->PageText = page;
    ReadResultPage(*list_, *e);
    EXPECT_EQ(list_->ResultList->Count(), 3);
    EXPECT_FALSE(list_->BuildNextPageRequest(*e));
  }
}

}  // namespace
}  // namespace trawler::core::testing
