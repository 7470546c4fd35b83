// The host's peak memory while it answers the page's read of a file: the
// file command, then the bridge answer text that goes to the web view. Each
// row runs in a forked child so that one row's freed memory does not hide
// the next row's peak. The reference row encodes the bytes the old way, one
// JSON number per byte, on a smaller file (it needs 75 times the size).
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "framework/bridge_protocol.h"
#include "services/file_commands.h"

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Resident set size now and at its peak, in bytes, from /proc.
std::size_t status_bytes(const char* field) {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with(field)) return std::stoull(line.substr(std::string(field).size())) * 1024;
  }
  return 0;
}

struct Measure {
  std::size_t peak_growth = 0;
  double ms = 0;
};

template <typename Work>
Measure in_child(Work work) {
  int fds[2];
  if (::pipe(fds) != 0) std::abort();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    const std::size_t before = status_bytes("VmRSS:");
    // Start the peak from here: the parent's pages count for nothing.
    std::ofstream("/proc/self/clear_refs") << "5";
    const auto start = Clock::now();
    work();
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    Measure m{status_bytes("VmHWM:") - before, ms};
    if (::write(fds[1], &m, sizeof m) != sizeof m) std::_Exit(1);
    std::_Exit(0);
  }
  ::close(fds[1]);
  Measure m;
  if (::read(fds[0], &m, sizeof m) != sizeof m) std::abort();
  ::close(fds[0]);
  ::waitpid(pid, nullptr, 0);
  return m;
}

void make_file(const fs::path& path, std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 2654435761u) >> 13);
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace

int main() {
  const fs::path dir = fs::temp_directory_path() / ("vandrel-memory-bench-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  vandrel::permissions::FsScope scope;
  scope.allow_directory(dir.string(), vandrel::permissions::DirectoryDepth::Recursive);

  std::printf("%-34s %10s %14s %12s %10s\n", "path", "file MiB", "peak MiB", "peak / size", "ms");
  const auto row = [](const char* name, std::size_t size, const Measure& m) {
    std::printf("%-34s %10.1f %14.1f %12.2f %10.1f\n", name, size / 1048576.0, m.peak_growth / 1048576.0,
                double(m.peak_growth) / double(size), m.ms);
  };

  for (std::size_t mib : {1, 8, 32}) {
    const std::size_t size = mib << 20;
    const fs::path file = dir / ("f" + std::to_string(mib));
    make_file(file, size);
    vandrel::Request request;
    request.command = "plugin:fs|read_file";
    request.args = {{"path", file.string()}};
    const Measure m = in_child([&] {
      vandrel::Answer answer = vandrel::services::run_file_command("read_file", request, scope);
      const std::string wire = vandrel::encode_bridge_answer(answer);
      if (!answer.ok || wire.size() < size) std::_Exit(2);
    });
    row("read_file + answer (base64)", size, m);
  }

  const std::size_t reference = 4u << 20;
  const Measure old_way = in_child([&] {
    std::string bytes(reference, 'x');
    nlohmann::json numbers = nlohmann::json::array();
    for (unsigned char c : bytes) numbers.push_back(c);
    const std::string wire = vandrel::encode_bridge_answer({true, std::move(numbers), {}});
    if (wire.size() < reference) std::_Exit(2);
  });
  row("reference: one JSON number a byte", reference, old_way);

  fs::remove_all(dir);
  return 0;
}
