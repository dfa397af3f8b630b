/*
 * Forks and executes a program with an environment merged from the caller's own and the given
 * changes, its stdin and stdout on /dev/null and its stderr in a file. WaitExit reaps the child
 * and keeps the result in status_, which later calls, Running and the destructor consult, because
 * a child can be reaped only once.
 */
#include "tests/e2e/program_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace lumenfield::e2e {

ProgramRun::ProgramRun(const std::string& program, const std::vector<std::string>& args,
                       const std::map<std::string, std::optional<std::string>>& env,
                       const std::string& stderrPath)
    : stderrPath_(stderrPath) {
  std::map<std::string, std::string> all;
  for (char** e = environ; *e; ++e) {
    std::string entry(*e);
    auto eq = entry.find('=');
    if (eq != std::string::npos) all[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  for (auto& [k, v] : env) {
    if (!v)
      all.erase(k);
    else
      all[k] = *v;
  }
  std::vector<std::string> envStrings, argStrings{program};
  for (auto& [k, v] : all) envStrings.push_back(k + "=" + v);
  argStrings.insert(argStrings.end(), args.begin(), args.end());
  // These pointers lead into envStrings and argStrings, which must not grow from here on: a
  // reallocation would leave the pointers dangling.
  std::vector<char*> envp, argv;
  for (auto& s : envStrings) envp.push_back(s.data());
  for (auto& s : argStrings) argv.push_back(s.data());
  envp.push_back(nullptr);
  argv.push_back(nullptr);

  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork");
  if (pid_ == 0) {
    int err = open(stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int quiet = open("/dev/null", O_RDWR);
    dup2(quiet, STDIN_FILENO);
    dup2(quiet, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    execve(program.c_str(), argv.data(), envp.data());
    // Reached only when execve fails; _exit keeps the child from running the parent's exit
    // handlers or flushing its copied buffers.
    _exit(127);
  }
}

ProgramRun::~ProgramRun() {
  // Once reaped, the pid may belong to another process, so it must not be signalled.
  if (pid_ <= 0 || status_) return;
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
}

std::optional<int> ProgramRun::WaitExit(int timeoutMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!status_) {
    int raw = 0;
    if (waitpid(pid_, &raw, WNOHANG) == pid_) {
      // Death by SIGKILL (9) gives 137.
      status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
      break;
    }
    if (std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return status_;
}

bool ProgramRun::Running() { return !WaitExit(0).has_value(); }

std::string ProgramRun::Stderr() const {
  std::ifstream in(stderrPath_);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace lumenfield::e2e
