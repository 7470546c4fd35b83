// Runs an outside program from an argument list (never through a shell),
// with standard input from the null device, both output streams drained, and
// a bound on its time.
#pragma once

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace vandrel {

// Of each stream only this many last bytes are kept: a converter that
// floods its standard error must not take the host's memory with it.
inline constexpr std::size_t kKeptStreamBytes = 64 * 1024;

struct ChildOutcome {
  bool success = false;  // exit status 0 (not ended by a signal)
  std::string standard_error;          // its last kKeptStreamBytes bytes
  std::size_t standard_error_bytes = 0;  // how many it wrote in all
};

// The program could not be started; code() is the errno of the attempt
// (no_such_file_or_directory when the search path holds no such program).
class SpawnError : public std::system_error {
 public:
  using std::system_error::system_error;
};

// The program did not end in time; it and its process group were killed.
class ChildTimeout : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// `argv[0]` is looked up on the executable search path. Once the program has
// ended, what is left of its process group is killed and its streams are read
// for at most a short grace more: a helper that left the group can hold them
// open, and the outcome is the program's own. Throws SpawnError,
// ChildTimeout, or std::system_error when waiting for the program fails.
ChildOutcome run_child(const std::vector<std::string>& argv, const std::filesystem::path& working_directory,
                       std::chrono::milliseconds timeout);

}  // namespace vandrel
