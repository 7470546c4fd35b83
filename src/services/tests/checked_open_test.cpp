// The file commands open what the scope checked: a folder or a save grant
// swapped for a link while the commands run never lets them reach outside,
// and FIFOs and other non-files are refused at once.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <random>
#include <set>
#include <thread>

#include "services/file_commands.h"
#include "services/tests/test_support.h"

namespace vandrel::services {
namespace {
namespace fs = std::filesystem;
using nlohmann::json;
using testing::path_request;
using testing::TempFolder;
using testing::write_request;

std::string text_of(const Answer& answer) {
  const auto& bytes = answer.value.get_binary();
  return {bytes.begin(), bytes.end()};
}

// Every file below `dir` with its contents.
std::map<std::string, std::string> snapshot(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    std::ifstream in(entry.path(), std::ios::binary);
    files[fs::relative(entry.path(), dir).string()] =
        entry.is_regular_file() ? std::string(std::istreambuf_iterator<char>(in), {}) : "<folder>";
  }
  return files;
}

// Flips a name between its real state and a link to the outside folder
// until stopped, as a sync tool or a hostile process could.
class Flipper {
 public:
  explicit Flipper(std::function<void()> flip) : thread_([this, flip] {
      while (!stop_) flip();
    }) {}
  ~Flipper() {
    stop_ = true;
    thread_.join();
  }

 private:
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

constexpr int kRounds = 3000;

// Whether to go on: the rounds are done only once both sides of the race
// were met (a busy machine can starve the flipper for a while), within a
// bound so that a broken flipper fails instead of hanging.
bool more_rounds(int round, int successes, int refusals, std::chrono::steady_clock::time_point start,
                 int rounds = kRounds) {
  if (std::chrono::steady_clock::now() - start > std::chrono::seconds(30)) return false;
  return round < rounds || successes == 0 || refusals == 0;
}

TEST(CheckedOpen, AFolderSwappedForALinkNeverLetsReadsOrWritesOut) {
  TempFolder folder;
  fs::create_directories(folder / "tree/sub");
  fs::create_directories(folder / "outside");
  folder.write("tree/sub/f.txt", "inside");
  folder.write("outside/f.txt", "outside");
  folder.write("outside/only-outside.txt", "marker");
  const auto outside_before = snapshot(folder / "outside");
  permissions::FsScope scope;
  scope.allow_directory(folder / "tree", permissions::DirectoryDepth::Recursive);

  // The two names trade places atomically, so "sub" is never missing (a
  // recursive mkdir would otherwise make a new real folder there).
  const std::string sub = folder / "tree/sub", link = folder / "tree/.link";
  fs::create_directory_symlink(folder / "outside", link);
  int reads_ok = 0, refusals = 0;
  {
    Flipper flipper([&] {
      ASSERT_EQ(::renameat2(AT_FDCWD, sub.c_str(), AT_FDCWD, link.c_str(), RENAME_EXCHANGE), 0);
      std::this_thread::yield();
    });
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; more_rounds(i, reads_ok, refusals, start); ++i) {
      const Answer read = run_file_command("read_file", path_request("read_file", sub + "/f.txt"), scope);
      if (read.ok) {
        ++reads_ok;
        ASSERT_EQ(text_of(read), "inside") << "round " << i;
      } else if (read.error == "forbidden path: " + sub + "/f.txt") {
        ++refusals;
      }
      run_file_command("write_file", write_request(sub + "/f.txt", "inside"), scope);
      run_file_command("write_file", write_request(sub + "/new-" + std::to_string(i % 10), "new"), scope);
      run_file_command("mkdir", path_request("mkdir", sub + "/made", {{"options", {{"recursive", true}}}}), scope);
      const Answer listing = run_file_command("read_dir", path_request("read_dir", sub), scope);
      if (listing.ok) {
        for (const json& entry : listing.value) ASSERT_NE(entry["name"], "only-outside.txt") << "round " << i;
      }
    }
  }
  EXPECT_EQ(snapshot(folder / "outside"), outside_before);
  // Both sides of the race were met, so the run proves something.
  EXPECT_GT(reads_ok, 0);
  EXPECT_GT(refusals, 0);
}

TEST(CheckedOpen, ASaveGrantSwappedForALinkNeverWritesItsTarget) {
  TempFolder folder;
  fs::create_directories(folder / "save");
  fs::create_directories(folder / "outside");
  folder.write("outside/target.txt", "target");
  permissions::FsScope scope;
  const std::string granted = folder / "save/out.txt", target = folder / "outside/target.txt";
  scope.allow_file(granted);

  int writes_ok = 0, refusals = 0;
  {
    // The flipper gives way in both states: a starved flipper that gave way
    // only while the link stood would hold it there for whole time slices,
    // and no write would ever meet the free name.
    Flipper flipper([&] {
      ::unlink(granted.c_str());
      ::symlink(target.c_str(), granted.c_str());
      std::this_thread::yield();
      ::unlink(granted.c_str());
      std::this_thread::yield();
    });
    const auto start = std::chrono::steady_clock::now();
    // The window between a check and an open of one name is narrow: more rounds.
    for (int i = 0; more_rounds(i, writes_ok, refusals, start, 8 * kRounds); ++i) {
      const Answer write = run_file_command("write_file", write_request(granted, "page data"), scope);
      if (write.ok) ++writes_ok;
      else if (write.error == "forbidden path: " + granted) ++refusals;
      const Answer read = run_file_command("read_file", path_request("read_file", granted), scope);
      if (read.ok) {
        ASSERT_EQ(text_of(read), "page data") << "round " << i;
      }
    }
  }
  EXPECT_EQ(folder.read("outside/target.txt"), "target");
  EXPECT_GT(writes_ok, 0);
  EXPECT_GT(refusals, 0);
}

TEST(CheckedOpen, APathThroughALinkThatStaysInsideStillWorks) {
  // The check resolves the link and hands over the link-free path, which
  // the open then walks.
  TempFolder folder;
  fs::create_directories(folder / "tree/real");
  folder.write("tree/real/f.txt", "x");
  fs::create_directory_symlink(folder / "tree/real", folder / "tree/alias");
  permissions::FsScope scope;
  scope.allow_directory(folder / "tree", permissions::DirectoryDepth::Recursive);
  const Answer direct = run_file_command("read_file", path_request("read_file", folder / "tree/real/f.txt"), scope);
  ASSERT_TRUE(direct.ok) << direct.error;
  const Answer aliased = run_file_command("read_file", path_request("read_file", folder / "tree/alias/f.txt"), scope);
  ASSERT_TRUE(aliased.ok) << aliased.error;
  EXPECT_EQ(text_of(aliased), "x");
}

TEST(CheckedOpen, FifosFoldersAndHugeFilesAreRefusedAtOnce) {
  TempFolder folder;
  fs::create_directories(folder / "tree/folder");
  ASSERT_EQ(::mkfifo((folder / "tree/fifo").c_str(), 0600), 0);
  {
    // Sparse: 513 MiB of size without the disk space.
    std::ofstream(folder / "tree/huge.bin");
    fs::resize_file(folder / "tree/huge.bin", kMaxReadBytes + (1 << 20));
  }
  permissions::FsScope scope;
  scope.allow_directory(folder / "tree", permissions::DirectoryDepth::Recursive);
  const std::string fifo = folder / "tree/fifo";

  // Run off this thread so that a blocking open fails the test instead of hanging it.
  auto answers = std::async(std::launch::async, [&] {
    return std::vector<Answer>{
        run_file_command("read_text_file", path_request("read_text_file", fifo), scope),
        run_file_command("write_file", write_request(fifo, "x"), scope),
        run_file_command("read_file", path_request("read_file", folder / "tree/folder"), scope),
        run_file_command("write_file", write_request(folder / "tree/folder", "x"), scope),
        run_file_command("read_file", path_request("read_file", folder / "tree/huge.bin"), scope),
    };
  });
  ASSERT_EQ(answers.wait_for(std::chrono::seconds(10)), std::future_status::ready) << "a FIFO blocked the command";
  const std::vector<Answer> got = answers.get();
  EXPECT_EQ(got[0].error, "not a regular file: " + fifo);
  EXPECT_EQ(got[1].error, "not a regular file: " + fifo);
  EXPECT_EQ(got[2].error, "not a regular file: " + (folder / "tree/folder"));
  EXPECT_EQ(got[3].error, "not a regular file: " + (folder / "tree/folder"));
  EXPECT_TRUE(got[4].error.starts_with("file too large: " + (folder / "tree/huge.bin"))) << got[4].error;
  EXPECT_NE(got[4].error.find("512 MiB"), std::string::npos) << got[4].error;
}

TEST(CheckedOpen, SeededHostileRequestsEachGetAnAnswerAndStayInside) {
  TempFolder folder;
  fs::create_directories(folder / "tree/a");
  fs::create_directories(folder / "outside");
  folder.write("tree/a/f.txt", "inside");
  folder.write("outside/secret.txt", "secret");
  fs::create_directory_symlink(folder / "outside", folder / "tree/out");
  ASSERT_EQ(::mkfifo((folder / "tree/fifo").c_str(), 0600), 0);
  const auto outside_before = snapshot(folder / "outside");
  permissions::FsScope scope;
  scope.allow_directory(folder / "tree", permissions::DirectoryDepth::Recursive);

  const std::vector<std::string> pieces = {"a", "f.txt", "..", ".", "out", "outside", "fifo", "secret.txt", "", "new",
                                           std::string(300, 'n'), std::string("x\0y", 3), "*", "[a]", "%2e%2e"};
  const std::vector<std::string> commands = {"read_file", "read_text_file", "write_file", "write_text_file",
                                             "exists", "read_dir", "mkdir"};
  std::mt19937 random(2024);
  auto answers = std::async(std::launch::async, [&] {
    for (int round = 0; round < 2000; ++round) {
      std::string path = random() % 8 == 0 ? "" : (folder / "tree");
      for (int depth = int(random() % 5); depth > 0; --depth) path += "/" + pieces[random() % pieces.size()];
      if (random() % 30 == 0) path = "relative/" + path;
      const std::string& command = commands[random() % commands.size()];
      Request request;
      if (command.starts_with("write")) {
        request = write_request(path, "x");
        if (random() % 4 == 0) request.headers["options"] = random() % 2 ? "{\"createNew\":true}" : "[1";
        if (random() % 10 == 0) request.headers.erase("path");
      } else {
        request = path_request(command, path, {{"options", {{"recursive", random() % 2 == 0}}}});
        if (random() % 10 == 0) request.args["path"] = json::array({1});
      }
      const Answer answer = run_file_command(command, request, scope);
      if (!answer.ok && answer.error.empty()) return false;  // every failure says what failed
    }
    return true;
  });
  ASSERT_EQ(answers.wait_for(std::chrono::seconds(30)), std::future_status::ready) << "a request did not answer";
  EXPECT_TRUE(answers.get());
  EXPECT_EQ(snapshot(folder / "outside"), outside_before);
}

}  // namespace
}  // namespace vandrel::services
