// A write that replaces a file does it whole or not at all, through the file
// commands and through a download's save alike: a write that fails part way
// (no room left, a write cut short, a kill) keeps the old file byte for byte
// and leaves no other file beside it.
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <set>
#include <thread>

#include "framework/replace_file.h"
#include "services/file_commands.h"
#include "services/tests/test_support.h"

namespace vandrel::services {
namespace {
namespace fs = std::filesystem;
using testing::TempFolder;
using testing::write_request;

const std::string kOld(3080, 'o');  // the good project that stood there
constexpr mode_t kMode = 0640;

std::string new_bytes(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('a' + i % 23);
  return bytes;
}

std::set<std::string> names_in(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
  return names;
}

std::string contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

mode_t mode_of(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

void put_old_file(const fs::path& path) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << kOld;
  fs::permissions(path, fs::perms(kMode));
}

enum class Writer { FileCommand, Download };

std::string error_of(const Answer& answer) { return answer.ok ? "" : answer.error; }

// One write as the page's Save makes it, or as a download's save does; the
// error text, empty when it was written.
std::string write_with(Writer writer, const std::string& path, const std::string& bytes) {
  if (writer == Writer::FileCommand) {
    permissions::FsScope scope;
    scope.allow_file(path);  // as the save dialog grants it
    return error_of(run_file_command("write_file", write_request(path, bytes), scope));
  }
  try {
    replace_chosen_file(path, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    return "";
  } catch (const std::exception& e) {
    return e.what();
  }
}

// Past `bytes`, writes of this process fail with EFBIG: a write cut short
// part way, on any machine. SIGXFSZ would end the process instead.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &before_);
    previous_ = ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, before_.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &before_);
    ::signal(SIGXFSZ, previous_);
  }

 private:
  rlimit before_{};
  sighandler_t previous_ = SIG_DFL;
};

struct Case {
  const char* name;
  bool through_link;          // the chosen path is a link to the file
  rlim_t size_limit;          // 0: none
  std::size_t size;           // of the new bytes
  const char* error_reason;   // nullptr: written
};

TEST(WholeFileWrite, ReplacesTheFileWholeOrLeavesItAsItWas) {
  const Case cases[] = {
      {"the new bytes fit", false, 0, 7361, nullptr},
      {"a write cut short part way", false, 4096, 65536, "File too large (os error 27)"},
      {"a link's target, the new bytes fit", true, 0, 7361, nullptr},
      {"a link's target, cut short", true, 4096, 65536, "File too large (os error 27)"},
      {"nothing to write", false, 0, 0, nullptr},
  };
  for (const Writer writer : {Writer::FileCommand, Writer::Download}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(writer == Writer::Download ? "download: " : "file command: ") + c.name);
      TempFolder folder;
      const fs::path target = folder / "good.vandra.json";
      put_old_file(target);
      std::set<std::string> names = {"good.vandra.json"};
      std::string chosen = target;
      if (c.through_link) {
        chosen = folder / "alias.vandra.json";
        fs::create_symlink("good.vandra.json", chosen);
        names.insert("alias.vandra.json");
      }
      const std::string bytes = new_bytes(c.size);
      std::string error;
      if (c.size_limit > 0) {
        FileSizeLimit limit(c.size_limit);
        error = write_with(writer, chosen, bytes);
      } else {
        error = write_with(writer, chosen, bytes);
      }

      if (c.error_reason) {
        EXPECT_EQ(error, "failed to write file at path: " + target.string() + " with error: " + c.error_reason);
        EXPECT_TRUE(contents(target) == kOld) << contents(target).size() << " bytes";
      } else {
        EXPECT_EQ(error, "");
        EXPECT_TRUE(contents(target) == bytes) << contents(target).size() << " bytes";
      }
      EXPECT_EQ(mode_of(target), kMode);
      EXPECT_EQ(names_in(folder / ""), names);
      if (c.through_link) {
        EXPECT_TRUE(fs::is_symlink(chosen));
      }
    }
  }
}

TEST(WholeFileWrite, AFolderWithNoRoomLeftKeepsTheOldFile) {
  TempFolder folder;
  const fs::path full = folder / "full";
  fs::create_directory(full);
  if (::mount("tmpfs", full.c_str(), "tmpfs", 0, "size=16k") != 0) GTEST_SKIP() << "cannot mount a tmpfs here";
  struct Unmount {
    fs::path at;
    ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
  } unmount{full};
  const fs::path target = full / "good.vandra.json";
  put_old_file(target);
  {
    // Every byte left taken, as on the user's disk.
    std::ofstream filler(full / "filler", std::ios::binary);
    const std::string block(1024, 'f');
    for (int i = 0; i < 64 && filler; ++i) filler.write(block.data(), block.size()).flush();
  }
  // A link from a folder with room into the full one: its target is the file replaced.
  const std::string alias = folder / "alias.vandra.json";
  fs::create_symlink(target, alias);

  for (const Writer writer : {Writer::FileCommand, Writer::Download}) {
    for (const std::string& chosen : {target.string(), alias}) {
      SCOPED_TRACE(std::string(writer == Writer::Download ? "download of " : "file command on ") + chosen);
      EXPECT_EQ(write_with(writer, chosen, new_bytes(7361)),
                "failed to write file at path: " + target.string() +
                    " with error: No space left on device (os error 28)");
      EXPECT_TRUE(contents(target) == kOld) << contents(target).size() << " bytes";
      EXPECT_EQ(mode_of(target), kMode);
      EXPECT_EQ(names_in(full), (std::set<std::string>{"good.vandra.json", "filler"}));
    }
  }
}

TEST(WholeFileWrite, AKillPartWayLeavesTheOldFileOrTheNewOneWhole) {
  TempFolder folder;
  const fs::path target = folder / "good.vandra.json";
  const std::string bytes = new_bytes(4 << 20);
  // Started in a child, which is killed `after` it said it began (never, for
  // none); answers once the child has ended, with the time from its sign to
  // its end in `ran`.
  std::chrono::microseconds ran{};
  const auto write_in_child = [&](std::optional<std::chrono::microseconds> after) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Ready once only the write itself is left.
      const Request request = write_request(target.string(), bytes);
      permissions::FsScope scope;
      scope.allow_file(target.string());
      ::close(ready[0]);
      [[maybe_unused]] const ssize_t told = ::write(ready[1], "!", 1);
      run_file_command("write_file", request, scope);
      ::_exit(0);
    }
    ::close(ready[1]);
    char sign = 0;
    ASSERT_EQ(::read(ready[0], &sign, 1), 1);
    ::close(ready[0]);
    const auto signed_at = std::chrono::steady_clock::now();
    if (after) {
      std::this_thread::sleep_for(*after);
      ::kill(child, SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ran = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - signed_at);
  };

  // The kills are spread over as long as one whole write takes here.
  put_old_file(target);
  write_in_child(std::nullopt);
  const auto whole = ran;
  ASSERT_TRUE(contents(target) == bytes);

  constexpr int kRounds = 10;
  int kept_old = 0;
  for (int round = 0; round < kRounds; ++round) {
    put_old_file(target);
    write_in_child(whole * round / kRounds);
    const std::string now = contents(target);
    EXPECT_TRUE(now == kOld || now == bytes) << "round " << round << ": a file of " << now.size() << " bytes";
    if (now == kOld) ++kept_old;
    EXPECT_EQ(names_in(folder / ""), std::set<std::string>{"good.vandra.json"}) << "round " << round;
  }
  // At least one kill came before the new file took the name.
  EXPECT_GT(kept_old, 0);
}

}  // namespace
}  // namespace vandrel::services
