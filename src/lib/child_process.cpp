#include "lib/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <optional>

extern char** environ;

namespace vandrel {
namespace {

using Clock = std::chrono::steady_clock;

// How often the child is checked for its end between reads.
constexpr long kPollMs = 20;

// How long the streams are still read once the child has ended. What the
// child wrote is already in the pipes, and the rest of its group is killed at
// its end, so the streams normally close within milliseconds; this only has
// to cover a loaded machine finishing those kills. A helper that left the
// group (setsid) cannot be reached and may hold the streams for ever, and the
// caller's thread must not wait on it much beyond the child's own run.
constexpr std::chrono::milliseconds kStreamGrace{500};

std::string describe(std::chrono::milliseconds timeout) {
  const auto ms = timeout.count();
  return ms % 1000 == 0 ? std::to_string(ms / 1000) + " seconds" : std::to_string(ms) + " ms";
}

class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() { reset(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  void reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

struct Pipe {
  Fd read, write;
};

Pipe make_pipe() {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) throw SpawnError(errno, std::generic_category(), "pipe");
  return Pipe{Fd(fds[0]), Fd(fds[1])};
}

class SpawnSetup {
 public:
  SpawnSetup(const Pipe& out, const Pipe& err, const std::filesystem::path& cwd) {
    posix_spawn_file_actions_init(&actions_);
    posix_spawnattr_init(&attr_);
    posix_spawn_file_actions_addopen(&actions_, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions_, out.write.get(), 1);
    posix_spawn_file_actions_adddup2(&actions_, err.write.get(), 2);
    posix_spawn_file_actions_addchdir_np(&actions_, cwd.c_str());
    // A process group of its own, so a timeout also ends what it started;
    // default signal handling, whatever the host ignores or blocks.
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setpgroup(&attr_, 0);
    posix_spawnattr_setsigmask(&attr_, &none);
    posix_spawnattr_setsigdefault(&attr_, &all);
    posix_spawnattr_setflags(&attr_, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions_);
    posix_spawnattr_destroy(&attr_);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;

  pid_t spawn(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, args[0], &actions_, &attr_, args.data(), environ);
    if (rc != 0) throw SpawnError(rc, std::generic_category(), argv[0]);
    return pid;
  }

 private:
  posix_spawn_file_actions_t actions_;
  posix_spawnattr_t attr_;
};

// True once the child has ended; it stays a zombie (not reaped) so that its
// process-group id cannot be reused before the group is killed.
bool has_ended(pid_t pid) {
  siginfo_t info{};
  while (::waitid(P_PID, pid, &info, WEXITED | WNOHANG | WNOWAIT) != 0) {
    if (errno != EINTR) throw std::system_error(errno, std::generic_category(), "waitid");
  }
  return info.si_pid == pid;
}

int reap(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) throw std::system_error(errno, std::generic_category(), "waitpid");
  }
  return status;
}

}  // namespace

ChildOutcome run_child(const std::vector<std::string>& argv, const std::filesystem::path& working_directory,
                       std::chrono::milliseconds timeout) {
  Pipe out = make_pipe();
  Pipe err = make_pipe();
  const pid_t pid = SpawnSetup(out, err, working_directory).spawn(argv);
  out.write.reset();
  err.write.reset();

  const auto deadline = Clock::now() + timeout;
  std::string standard_error;
  std::size_t standard_error_bytes = 0;
  std::array<char, 65536> buffer;
  const auto stop = [pid] {
    ::kill(-pid, SIGKILL);
    reap(pid);
  };
  std::optional<Clock::time_point> streams_deadline;  // set when the child has ended
  for (;;) {
    if (!streams_deadline && has_ended(pid)) {
      // Helpers it left in its group would hold the streams open; they are of no use.
      ::kill(-pid, SIGKILL);
      streams_deadline = Clock::now() + kStreamGrace;
    }
    const bool streams_open = out.read.get() >= 0 || err.read.get() >= 0;
    const auto now = Clock::now();
    if (streams_deadline && (!streams_open || now >= *streams_deadline)) break;
    if (!streams_deadline && now >= deadline) {
      stop();
      throw ChildTimeout("timed out after " + describe(timeout));
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(streams_deadline.value_or(deadline) - now).count();
    std::array<pollfd, 2> fds{pollfd{out.read.get(), POLLIN, 0}, pollfd{err.read.get(), POLLIN, 0}};
    if (::poll(fds.data(), fds.size(), static_cast<int>(std::clamp<long>(left, 1, kPollMs))) < 0 && errno != EINTR) {
      const int e = errno;
      stop();
      throw std::system_error(e, std::generic_category(), "poll");
    }
    for (size_t i = 0; i < fds.size(); ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      const ssize_t n = ::read(fds[i].fd, buffer.data(), buffer.size());
      if (n > 0) {
        if (i == 1) {  // standard output is dropped
          standard_error_bytes += static_cast<size_t>(n);
          standard_error.append(buffer.data(), static_cast<size_t>(n));
          if (standard_error.size() > 2 * kKeptStreamBytes)
            standard_error.erase(0, standard_error.size() - kKeptStreamBytes);
        }
      } else if (n == 0 || errno != EINTR) {
        (i == 0 ? out.read : err.read).reset();
      }
    }
  }
  const int status = reap(pid);
  if (standard_error.size() > kKeptStreamBytes) standard_error.erase(0, standard_error.size() - kKeptStreamBytes);
  return ChildOutcome{WIFEXITED(status) && WEXITSTATUS(status) == 0, std::move(standard_error), standard_error_bytes};
}

}  // namespace vandrel
