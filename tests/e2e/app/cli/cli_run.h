#pragma once
// trawler-cli run as a process for the end-to-end tests: its exit code and what it wrote.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace trawler::cli {

struct CliRun {
  int code = -1;
  std::string out, err;
};

inline std::string ReadFile(const std::filesystem::path &p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs trawler-cli (the built one, or the copy at `program`) with `args`; its standard
// output and error go through files in `scratch`. A fileSizeLimit above 0 stands for a full
// disk: no file may grow beyond it (the signal that would end the program is ignored, so
// writes fail as on a full disk).
inline CliRun RunCli(std::vector<std::string> args, const std::filesystem::path &scratch,
                     const std::string &program = TRAWLER_CLI_PATH, rlim_t fileSizeLimit = 0) {
  args.insert(args.begin(), program);
  const std::filesystem::path out = scratch / "stdout", err = scratch / "stderr";
  const pid_t pid = fork();
  if (pid == 0) {
    int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(o, 1);
    dup2(e, 2);
    if (fileSizeLimit > 0) {
      ::signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{fileSizeLimit, fileSizeLimit};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    std::vector<char *> argv;
    for (auto &a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // No proxy from the test machine's environment may stand between us and 127.0.0.1.
    ::unsetenv("http_proxy");
    ::unsetenv("HTTP_PROXY");
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  CliRun r;
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  r.out = ReadFile(out);
  r.err = ReadFile(err);
  return r;
}

inline CliRun RunCli(std::vector<std::string> args, const std::filesystem::path &scratch,
                     rlim_t fileSizeLimit) {
  return RunCli(std::move(args), scratch, TRAWLER_CLI_PATH, fileSizeLimit);
}

}  // namespace trawler::cli
