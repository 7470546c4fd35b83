// A write that replaces a file does it whole or not at all, through the file
// commands and through a download's save alike: a write that fails part way
// (no room left, a write cut short, a kill) keeps the old file byte for byte
// and leaves no other file beside it. It writes only a file the user may
// write, and the file keeps its owner, group and access list.
#include <fcntl.h>
#include <grp.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <set>
#include <thread>

#include "framework/replace_file.h"
#include "permissions/no_follow.h"
#include "services/dialog_service.h"
#include "services/file_commands.h"
#include "services/tests/test_support.h"

namespace vandrel::services {
namespace {
namespace fs = std::filesystem;
using testing::AnswerSlot;
using testing::FakeWindow;
using testing::StubBackend;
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

// One write as the page's Save As makes it (the dialog grants the chosen
// path, then the page writes there), or as a download's save does; the error
// text, empty when it was written.
std::string write_with(Writer writer, const std::string& path, const std::string& bytes) {
  if (writer == Writer::FileCommand) {
    const auto scope = std::make_shared<permissions::FsScope>();
    const auto chooses = std::make_shared<StubBackend>();
    chooses->files = std::vector<std::string>{path};
    DialogService dialog(scope, chooses);
    Request save;
    save.command = "plugin:dialog|save";
    save.args = {{"options", {{"title", "Save Vandra Project"}}}};
    save.window_label = "main";
    AnswerSlot chosen;
    FakeWindow window;
    dialog.handle("save", save, window, chosen.reply);
    const Answer answer = chosen.get();
    if (!answer.ok) return answer.error;
    return error_of(run_file_command("write_file", write_request(path, bytes), *scope));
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

// A file system of `kib` KiB of its own at `at`, gone at the end; `mounted`
// says whether one could be made here (it needs root).
class SmallDisk {
 public:
  explicit SmallDisk(const fs::path& at, int kib = 16) : at_(at) {
    fs::create_directory(at_);
    mounted_ = ::mount("tmpfs", at_.c_str(), "tmpfs", 0, ("size=" + std::to_string(kib) + "k").c_str()) == 0;
  }
  ~SmallDisk() {
    if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;
  bool mounted() const { return mounted_; }

  // Every byte left taken, as on the user's disk, but for `spare_kib` KiB.
  void fill(int spare_kib = 0) const {
    const fs::path filler = at_ / "filler";
    {
      std::ofstream out(filler, std::ios::binary);
      const std::string block(1024, 'f');
      for (int i = 0; i < 1024 && out; ++i) out.write(block.data(), block.size()).flush();
    }
    if (spare_kib > 0) fs::resize_file(filler, fs::file_size(filler) - spare_kib * 1024);
  }

 private:
  fs::path at_;
  bool mounted_ = false;
};

TEST(WholeFileWrite, AFolderWithNoRoomLeftKeepsTheOldFile) {
  TempFolder folder;
  const fs::path full = folder / "full";
  const SmallDisk disk(full);
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here";
  const fs::path target = full / "good.vandra.json";
  put_old_file(target);
  disk.fill();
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

// ---- Who may write what ----

// The user who saves (nobody, as on most machines), a member of the group
// kShared too; kOther owns what that user may only share. Neither needs an
// entry in the user database.
constexpr uid_t kUser = 65534;
constexpr gid_t kUserGroup = 65534;
constexpr gid_t kShared = 23456;
constexpr uid_t kOther = 12345;

constexpr char kAccessList[] = "system.posix_acl_access";

// An access list as the kernel stores it: {tag, permissions, id} after a
// version; `named` adds one named user with read and write.
std::string access_list(mode_t mode, uid_t named) {
  std::string blob;
  const auto put = [&](std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) blob.push_back(static_cast<char>(value >> (8 * i) & 0xff));
  };
  const auto entry = [&](std::uint16_t tag, std::uint16_t permissions, std::uint32_t id) {
    put(tag, 2);
    put(permissions, 2);
    put(id, 4);
  };
  constexpr std::uint32_t none = 0xffffffff;
  put(2, 4);
  entry(0x01, mode >> 6 & 7, none);  // the owner
  entry(0x02, 6, named);             // the named user
  entry(0x04, mode >> 3 & 7, none);  // the owning group
  entry(0x10, 6, none);              // the mask
  entry(0x20, mode & 7, none);       // others
  return blob;
}

std::optional<std::string> access_list_of(const fs::path& path) {
  char value[256];
  const ssize_t size = ::getxattr(path.c_str(), kAccessList, value, sizeof value);
  if (size < 0) return std::nullopt;
  return std::string(value, static_cast<std::size_t>(size));
}

struct FileState {
  uid_t owner;
  gid_t group;
  mode_t mode;
  nlink_t links;
  std::string bytes;
  std::optional<std::string> access;
  bool operator==(const FileState&) const = default;
};

std::ostream& operator<<(std::ostream& out, const FileState& s) {
  return out << "owner " << s.owner << ", group " << s.group << ", mode 0" << std::oct << s.mode << std::dec << ", "
             << s.links << " links, " << s.bytes.size() << " bytes, " << (s.access ? "an" : "no") << " access list";
}

FileState state_of(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return {info.st_uid, info.st_gid, info.st_mode & 07777, info.st_nlink, contents(path), access_list_of(path)};
}

void make(const fs::path& path, uid_t owner, gid_t group, mode_t mode) {
  ASSERT_EQ(::chown(path.c_str(), owner, group), 0) << path << ": " << std::strerror(errno);
  ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path << ": " << std::strerror(errno);
}

bool become_user() {
  const gid_t groups[] = {kShared};
  return ::setgroups(1, groups) == 0 && ::setgid(kUserGroup) == 0 && ::setuid(kUser) == 0;
}

// Root in a container may lack the right to change its user.
bool can_become_user() {
  if (::geteuid() != 0) return false;
  const pid_t child = ::fork();
  if (child == 0) ::_exit(become_user() ? 0 : 1);
  int status = 0;
  return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The write as the user kUser makes it, in a child that has become that user.
std::string write_as_user(Writer writer, const std::string& path, const std::string& bytes) {
  int answer[2];
  if (::pipe(answer) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(answer[0]);
    const std::string error = become_user() ? write_with(writer, path, bytes) : "cannot become the user";
    [[maybe_unused]] const ssize_t told = ::write(answer[1], error.data(), error.size());
    ::_exit(0);
  }
  ::close(answer[1]);
  std::string error;
  char chunk[512];
  for (ssize_t n; (n = ::read(answer[0], chunk, sizeof chunk)) > 0;) error.append(chunk, static_cast<std::size_t>(n));
  ::close(answer[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return error;
}

struct Protected {
  const char* name;
  uid_t folder_owner;
  gid_t folder_group;
  mode_t folder_mode;
  uid_t owner;
  gid_t group;
  mode_t mode;
  bool access;              // an access list naming kOther
  bool second_link;         // a hard link beside it
  const char* refusal;      // the reason of "failed to open file", nullptr: written
  mode_t mode_after;
  bool by_root = false;     // root writes it, not the user
};

TEST(WholeFileWrite, WritesOnlyWhatTheUserMayAndKeepsWhatProtectsIt) {
  if (!can_become_user()) GTEST_SKIP() << "needs root to make files of other users and to become one";
  const Protected cases[] = {
      {"the user's own read-only file", kUser, kUserGroup, 0755, kUser, kUserGroup, 0444, false, false,
       "Permission denied (os error 13)", 0444},
      {"another user's file in the user's folder", kUser, kUserGroup, 0755, kOther, kOther, 0644, false, false,
       "Permission denied (os error 13)", 0644},
      {"another user's set-id file in the user's folder", kUser, kUserGroup, 0755, 0, 0, 04755, false, false,
       "Permission denied (os error 13)", 04755},
      {"another owner's file shared through the group", 0, kShared, 0770, kOther, kShared, 0660, false, false, nullptr,
       0660},
      {"the user's file with an access list", kUser, kUserGroup, 0755, kUser, kUserGroup, 0640, true, false, nullptr,
       0660},
      {"the user's set-id file", kUser, kUserGroup, 0755, kUser, kUserGroup, 04755, false, false, nullptr, 0755},
      {"the user's file with a second hard link", kUser, kUserGroup, 0755, kUser, kUserGroup, 0644, false, true,
       nullptr, 0644},
      {"the user's file in a folder the user may not write", 0, 0, 0755, kUser, kUserGroup, 0644, false, false,
       nullptr, 0644},
      // The kernel leaves set-id bits to a privileged writer.
      {"root's write of a set-id file with a second hard link", kUser, kUserGroup, 0755, kUser, kUserGroup, 04755,
       false, true, nullptr, 0755, true},
  };
  TempFolder top;
  make(top / "", 0, 0, 0755);
  const std::string bytes = new_bytes(7361);
  int row = 0;
  for (const Writer writer : {Writer::FileCommand, Writer::Download}) {
    for (const Protected& c : cases) {
      SCOPED_TRACE(std::string(writer == Writer::Download ? "download: " : "file command: ") + c.name);
      const fs::path folder = top / std::to_string(row++);
      fs::create_directory(folder);
      const fs::path target = folder / "shared.vandra.json";
      std::ofstream(target, std::ios::binary) << kOld;
      make(target, c.owner, c.group, c.mode);
      if (c.access) {
        const std::string list = access_list(c.mode, kOther);
        if (::setxattr(target.c_str(), kAccessList, list.data(), list.size(), 0) != 0) {
          std::cerr << "note: " << c.name << " is left out: the file system here has no access lists ("
                    << std::strerror(errno) << ")\n";
          continue;
        }
      }
      if (c.second_link) fs::create_hard_link(target, folder / "other-name.vandra.json");
      make(folder, c.folder_owner, c.folder_group, c.folder_mode);
      const FileState before = state_of(target);

      const std::string error = c.by_root ? write_with(writer, target, bytes) : write_as_user(writer, target, bytes);

      FileState expected = before;
      expected.mode = c.mode_after;
      if (c.refusal) {
        EXPECT_EQ(error, "failed to open file at path: " + target.string() + " with error: " + c.refusal);
      } else {
        EXPECT_EQ(error, "");
        expected.bytes = bytes;
      }
      EXPECT_EQ(state_of(target), expected);
      std::set<std::string> names = {"shared.vandra.json"};
      if (c.second_link) {
        EXPECT_TRUE(contents(folder / "other-name.vandra.json") == expected.bytes);
        names.insert("other-name.vandra.json");
      }
      EXPECT_EQ(names_in(folder), names);
    }
  }
}

// 10 bytes at the start and 8 at the end of 200 KiB: two pages on a tmpfs,
// the rest holes that a write in place has to fill.
void put_sparse_file(const fs::path& path) {
  std::ofstream out(path, std::ios::binary);
  out << "OLD-HEADER";
  out.seekp(200 * 1024 - 8);
  out << "OLD-TAIL";
}

struct InPlace {
  const char* name;
  bool sparse;
  uid_t owner;
  gid_t group;
  bool second_link;
  std::size_t size;  // of the new bytes
  int spare_kib;     // left on the disk
};

TEST(WholeFileWrite, AFullDiskKeepsAFileWrittenInPlaceWhole) {
  if (!can_become_user()) GTEST_SKIP() << "needs root to mount a file system and to become another user";
  const InPlace cases[] = {
      // Another owner's project that the user may write through the group
      // only, so it cannot be replaced by a new file of the user's.
      {"another owner's file shared through the group", false, kOther, kShared, false, 7361, 0},
      // Room for what the file grows by, none for its holes.
      {"the user's sparse file with a second hard link, the same size", true, kUser, kShared, true, 200 * 1024, 80},
      {"the user's sparse file with a second hard link, growing", true, kUser, kShared, true, 260 * 1024, 80},
  };
  TempFolder top;
  make(top / "", 0, 0, 0755);
  for (const InPlace& c : cases) {
    for (const Writer writer : {Writer::FileCommand, Writer::Download}) {
      SCOPED_TRACE(std::string(writer == Writer::Download ? "download: " : "file command: ") + c.name);
      const fs::path full = top / "full";
      const SmallDisk disk(full, 128);
      if (!disk.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here";
      const fs::path target = full / "shared.vandra.json";
      std::set<std::string> names = {"shared.vandra.json", "filler"};
      if (c.sparse) {
        put_sparse_file(target);
      } else {
        std::ofstream(target, std::ios::binary) << kOld;
      }
      make(target, c.owner, c.group, 0660);
      if (c.second_link) {
        fs::create_hard_link(target, full / "other-name.vandra.json");
        names.insert("other-name.vandra.json");
      }
      disk.fill(c.spare_kib);
      make(full, 0, kShared, 0770);
      const FileState before = state_of(target);

      EXPECT_EQ(write_as_user(writer, target, new_bytes(c.size)),
                "failed to write file at path: " + target.string() +
                    " with error: No space left on device (os error 28)");
      EXPECT_EQ(state_of(target), before);
      EXPECT_EQ(names_in(full), names);
    }
  }
}

// A folder's append-only attribute (chattr +a), taken off again at the end
// so that the folder can go; `set` says whether this file system has it.
class AppendOnly {
 public:
  explicit AppendOnly(const fs::path& folder) : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    set_ = fd_ && ::ioctl(fd_.get(), FS_IOC_GETFLAGS, &flags_) == 0 && apply(flags_ | FS_APPEND_FL);
  }
  ~AppendOnly() {
    if (set_) apply(flags_);
  }
  AppendOnly(const AppendOnly&) = delete;
  AppendOnly& operator=(const AppendOnly&) = delete;
  bool set() const { return set_; }

 private:
  bool apply(int flags) { return ::ioctl(fd_.get(), FS_IOC_SETFLAGS, &flags) == 0; }

  permissions::Fd fd_;
  int flags_ = 0;
  bool set_ = false;
};

TEST(WholeFileWrite, AnAppendOnlyFolderIsWrittenWithoutASpareName) {
  if (!can_become_user()) GTEST_SKIP() << "needs root to set the attribute and to become another user";
  TempFolder top;
  make(top / "", 0, 0, 0755);
  const std::string bytes = new_bytes(7361);
  for (const Writer writer : {Writer::FileCommand, Writer::Download}) {
    SCOPED_TRACE(writer == Writer::Download ? "download" : "file command");
    const fs::path folder = top / (writer == Writer::Download ? "download" : "file-command");
    fs::create_directory(folder);
    const fs::path target = folder / "log.vandra.json";
    std::ofstream(target, std::ios::binary) << kOld;
    make(target, kUser, kUserGroup, 0644);
    make(folder, kUser, kUserGroup, 0755);
    const AppendOnly append_only(folder);
    if (!append_only.set()) GTEST_SKIP() << "the file system here has no append-only folders: " << std::strerror(errno);

    EXPECT_EQ(write_as_user(writer, target, bytes), "");
    EXPECT_TRUE(contents(target) == bytes) << contents(target).size() << " bytes";
    EXPECT_EQ(write_as_user(writer, folder / "new.vandra.json", bytes), "");
    EXPECT_TRUE(contents(folder / "new.vandra.json") == bytes);
    EXPECT_EQ(names_in(folder), (std::set<std::string>{"log.vandra.json", "new.vandra.json"}));
  }
}

// ---- Links the user chose ----

enum class LinkTo { File, Folder };

struct Link {
  const char* name;
  uid_t folder_owner;
  gid_t folder_group;
  mode_t folder_mode;
  uid_t link_owner;
  LinkTo to;
  bool followed;
};

// As the kernel's fs.protected_symlinks has it, whatever this machine's
// setting: anyone may plant a link in /tmp, so one there is followed only
// where the user or the folder's owner owns it.
TEST(WholeFileWrite, FollowsALinkInASharedStickyFolderOnlyWhereTheKernelWould) {
  if (!can_become_user()) GTEST_SKIP() << "needs root to make links of other users and to become one";
  const Link cases[] = {
      {"the user's own link in a shared sticky folder", 0, 0, 01777, kUser, LinkTo::File, true},
      {"the folder owner's link in a shared sticky folder", 0, 0, 01777, 0, LinkTo::File, true},
      {"another user's link in a shared sticky folder", 0, 0, 01777, kOther, LinkTo::File, false},
      {"another user's link to a folder on the way, in a shared sticky folder", 0, 0, 01777, kOther, LinkTo::Folder,
       false},
      {"another user's link in a sticky folder only a group may write", 0, kShared, 01770, kOther, LinkTo::File, true},
      {"another user's link in an ordinary shared folder", 0, 0, 0777, kOther, LinkTo::File, true},
  };
  TempFolder top;
  make(top / "", 0, 0, 0755);
  const fs::path home = top / "home";
  fs::create_directory(home);
  make(home, kUser, kUserGroup, 0755);
  const fs::path target = home / "wall.vandra.json";
  const std::string bytes = new_bytes(7361);
  int row = 0;
  for (const Writer writer : {Writer::FileCommand, Writer::Download}) {
    for (const Link& c : cases) {
      SCOPED_TRACE(std::string(writer == Writer::Download ? "download: " : "file command: ") + c.name);
      std::ofstream(target, std::ios::binary | std::ios::trunc) << kOld;
      make(target, kUser, kUserGroup, 0644);
      const fs::path shared = top / ("shared-" + std::to_string(row++));
      fs::create_directory(shared);
      const fs::path link = shared / "report";
      fs::create_symlink(c.to == LinkTo::File ? target : home, link);
      ASSERT_EQ(::lchown(link.c_str(), c.link_owner, c.link_owner), 0) << std::strerror(errno);
      make(shared, c.folder_owner, c.folder_group, c.folder_mode);
      const std::string chosen = c.to == LinkTo::File ? link.string() : (link / "wall.vandra.json").string();

      const std::string error = write_as_user(writer, chosen, bytes);

      if (c.followed) {
        EXPECT_EQ(error, "");
        EXPECT_TRUE(contents(target) == bytes) << contents(target).size() << " bytes";
      } else {
        EXPECT_EQ(error, "failed to open file at path: " + chosen + " with error: Permission denied (os error 13)");
        EXPECT_TRUE(contents(target) == kOld) << contents(target).size() << " bytes";
      }
      EXPECT_TRUE(fs::is_symlink(link));
      EXPECT_EQ(names_in(shared), std::set<std::string>{"report"});
      EXPECT_EQ(names_in(home), std::set<std::string>{"wall.vandra.json"});
    }
  }
}

TEST(WholeFileWrite, ADownloadThroughALinkWritesTheFileItNames) {
  TempFolder folder;
  fs::create_directory(folder / "drawings");
  fs::create_symlink("missing.pdf", folder / "dangling.pdf");
  fs::create_symlink("loop-b.pdf", folder / "loop-a.pdf");
  fs::create_symlink("loop-a.pdf", folder / "loop-b.pdf");
  fs::create_symlink("drawings", folder / "to-folder.pdf");
  const std::string bytes = new_bytes(1200);

  EXPECT_EQ(write_with(Writer::Download, folder / "dangling.pdf", bytes), "");
  EXPECT_TRUE(fs::is_symlink(folder / "dangling.pdf"));
  EXPECT_TRUE(contents(folder / "missing.pdf") == bytes);

  const struct {
    const char* chosen;
    std::string refusal;
  } refused[] = {
      {"loop-a.pdf", "failed to open file at path: " + folder / "loop-a.pdf" +
                         " with error: Too many levels of symbolic links (os error 40)"},
      {"to-folder.pdf", "failed to open file at path: " + folder / "drawings" + " with error: Is a directory (os error 21)"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.chosen);
    EXPECT_EQ(write_with(Writer::Download, folder / c.chosen, bytes), c.refusal);
  }
  EXPECT_EQ(names_in(folder / ""),
            (std::set<std::string>{"drawings", "dangling.pdf", "missing.pdf", "loop-a.pdf", "loop-b.pdf", "to-folder.pdf"}));
  EXPECT_TRUE(fs::is_empty(folder / "drawings"));
}

}  // namespace
}  // namespace vandrel::services
