/*
 * Runs a program in a child process and gathers its output and exit status. RunApp writes the
 * script into the data folder, turns the options into arguments and passes them to RunProgram,
 * which forks, reads both output pipes until they close and then reaps the child.
 */
#include "support/app_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>


namespace test_support {
namespace {

std::vector<std::string> Arguments(const AppRunOptions& o, const std::string& scriptPath) {
  std::vector<std::string> args{TK_APP_EXE, "--headless", "--data-dir", o.dataDir.string(), "--script", scriptPath};
  if (!o.clock.empty()) args.insert(args.end(), {"--clock", o.clock});
  // One base address feeds all three settings. The paths added to it begin with a slash, so the
  // base should not end in one.
  if (!o.serviceUrl.empty()) {
    args.insert(args.end(), {"--set", "VessoraRequestUrl=" + o.serviceUrl});
    args.insert(args.end(), {"--set", "BannerFeedUrl=" + o.serviceUrl + "/mobilegames/banners.xml"});
    args.insert(args.end(), {"--set", "AnalyticsCollectUrl=" + o.serviceUrl + "/collect"});
  }
  args.insert(args.end(), o.extraArgs.begin(), o.extraArgs.end());
  return args;
}

}  // namespace

AppRun RunApp(const AppRunOptions& options) {
  std::filesystem::create_directories(options.dataDir);
  auto scriptPath = (options.dataDir / "script.txt").string();
  {
    // Truncated on opening, so a shorter script in a reused folder keeps no tail of the previous
    // one.
    int fd = open(scriptPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    (void)!write(fd, options.script.data(), options.script.size());
    close(fd);
  }
  return RunProgram(Arguments(options, scriptPath), options.killWhenExists);
}

AppRun RunProgram(std::vector<std::string> args, const std::filesystem::path& killWhenExists) {
  int out[2], err[2];
  if (pipe(out) != 0 || pipe(err) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], 1);
    dup2(err[1], 2);
    close(out[0]);
    close(err[0]);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // Reached only if execv fails. _exit skips the exit handlers and stdio buffers copied from the
    // test process.
    _exit(127);
  }
  // While the parent holds a write end, its reads never reach end of file and the loop below would
  // not finish.
  close(out[1]);
  close(err[1]);
  AppRun run;
  bool killed = false;
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  int open = 2;
  while (open > 0) {
    // Both pipes are watched together, since a child blocked on one full pipe would never close
    // the other. The 5 ms limit keeps the kill check below running while the child is silent.
    if (poll(fds, 2, 5) < 0) break;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
      char buffer[4096];
      ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n <= 0) {
        close(fds[i].fd);
        // poll ignores negative descriptors.
        fds[i].fd = -1;
        --open;
        continue;
      }
      (i == 0 ? run.out : run.err).append(buffer, size_t(n));
    }
    if (!killed && !killWhenExists.empty() && std::filesystem::exists(killWhenExists)) {
      kill(pid, SIGKILL);
      killed = true;
    }
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // A child ended by SIGKILL, signal 9, gives 137.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

}  // namespace test_support
