// A program run as a child process for the whole-run benchmarks, timed from its start to its
// end, with what the kernel counted for it.
#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from) {
  return std::chrono::duration<double>(Clock::now() - from).count();
}

// Writes back every file written so far and waits for it, so that the step measured next pays
// for its own writing only: without it a run starts while the disk is still busy with the
// gigabyte the generator or the previous step left in the page cache, and its flushes queue
// behind that.
void Settle() {
  ::sync();
}

struct ChildRun {
  int status = -1;        // exit status; -1 when it did not end normally
  double seconds = 0;     // wall clock
  double max_rss_mb = 0;  // peak resident memory of the child
  double written_mb = 0;  // what the child's writes dirtied (its write accounting, 512-byte blocks)
};

// Runs `program` with `args`, standard input from /dev/null, its output into `log`.
ChildRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                    const std::string& log) {
  std::fflush(stdout);
  Settle();
  const Clock::time_point start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    const int in = open("/dev/null", O_RDONLY);
    const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0) _exit(127);
    dup2(in, 0);
    dup2(out, 1);
    dup2(out, 2);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  ChildRun run;
  run.seconds = Seconds(start);
  run.max_rss_mb = static_cast<double>(usage.ru_maxrss) / 1024.0;
  run.written_mb = static_cast<double>(usage.ru_oublock) * 512.0 / 1e6;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// The last 2,000 characters of a run's output, to show why it failed.
std::string Tail(const std::string& log) {
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  const std::string all = text.str();
  return all.size() > 2000 ? all.substr(all.size() - 2000) : all;
}

// Whether the run ended with status 0; else says so with the end of its output.
bool CheckRun(const ChildRun& run, const std::string& log) {
  if (run.status == 0) return true;
  std::printf("  vlup endete mit Status %d:\n%s\n", run.status, Tail(log).c_str());
  return false;
}

}  // namespace
