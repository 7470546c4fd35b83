// The permission set and the file-system scope together, as the host applies
// them to a page request: the ACL first, then the place.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "permissions/capability.h"
#include "permissions/fs_scope.h"
#include "permissions/main_capability.h"

namespace vandrel::permissions {
namespace {
namespace fs = std::filesystem;

// Stands in the same string type as the refusal texts, so one comparison covers both outcomes.
constexpr const char* kOk = "ok";

// A small tree:
//   t/a/file.txt  t/a/sibling.txt  t/a/sub/deep.txt  t/a/link -> outside/
//   t/a/filelink -> outside/secret.txt  t/a/dangling -> outside/new.txt
//   t/b/x  t/drop/deep/er/f.txt  t/w[e]d/f  t/wed/f  t/st*r/f  t/star/f
//   t/q?/f  t/qx/f  outside/secret.txt
class ScopeTree {
 public:
  // mkdtemp fills in the X characters in place, which is why the template is a mutable string. The
  // result is made canonical because the scope answers resolved paths: if the temporary folder
  // were itself reached through a link, a resolved answer would not equal the text that path()
  // builds.
  ScopeTree() {
    std::string templ = (fs::temp_directory_path() / "vandrel-scope-XXXXXX").string();
    root_ = fs::canonical(mkdtemp(templ.data()));
    for (const char* file : {"t/a/file.txt", "t/a/sibling.txt", "t/a/sub/deep.txt", "t/b/x", "t/drop/deep/er/f.txt",
                             "t/w[e]d/f", "t/wed/f", "t/st*r/f", "t/star/f", "t/q?/f", "t/qx/f", "outside/secret.txt"}) {
      // An ofstream does not create missing folders, so the parents come first; folders that
      // already stand from an earlier entry are no error.
      fs::create_directories((root_ / file).parent_path());
      std::ofstream(root_ / file) << file;
    }
    fs::create_directory_symlink(root_ / "outside", root_ / "t/a/link");
    fs::create_symlink(root_ / "outside/secret.txt", root_ / "t/a/filelink");
    // Nothing creates outside/new.txt, so this link has no target, and a write through it would
    // make a file outside t/a.
    fs::create_symlink(root_ / "outside/new.txt", root_ / "t/a/dangling");
  }
  // remove_all deletes the links themselves and does not descend through them.
  ~ScopeTree() { fs::remove_all(root_); }
  ScopeTree(const ScopeTree&) = delete;
  ScopeTree& operator=(const ScopeTree&) = delete;

  // Joins plain text without normalising it, so a ".." in a test row reaches the scope as written
  // and also shows up unchanged in the expected refusal.
  std::string path(const std::string& relative) const { return root_.string() + "/" + relative; }

 private:
  fs::path root_;
};

// The ways a user's action can widen the scope. OpenFile and SaveFile lead to the same call in
// apply; the two names only keep the rows readable.
enum class Grant { OpenFile, SaveFile, OpenDirectory, OpenDirectoryRecursive, Drop };

struct Step {
  Grant grant;
  const char* path;
};

// One row: the steps run in order on a fresh scope, then a single command is requested. `command`
// lacks the "plugin:fs|" prefix and `path` is relative to the tree root. `name` becomes part of
// the test's name, so it must be unique and made of letters, digits or underscores.
struct RequestCase {
  const char* name;
  std::vector<Step> steps;
  const char* command;
  const char* path;
  // kOk, "acl" or "forbidden"
  const char* expected;
};

void PrintTo(const RequestCase& c, std::ostream* os) { *os << c.name; }

// Mirrors the order of the two gates. The permission set answers first, so an ungranted command
// such as "remove" gives the ACL text even for a file inside the scope, and the scope is not
// asked. After that, scope.check answers either a refusal text or the resolved path, and only the
// refusal matters here.
std::string request(const FsScope& scope, const std::string& command, const std::string& path) {
  if (!is_granted(MAIN_CAPABILITY, "main", command)) return acl_refusal_message(command);
  auto checked = scope.check(path);
  if (auto* refusal = std::get_if<std::string>(&checked)) return *refusal;
  return kOk;
}

void apply(FsScope& scope, const ScopeTree& tree, const Step& step) {
  const std::string path = tree.path(step.path);
  switch (step.grant) {
    case Grant::OpenFile:
    case Grant::SaveFile: scope.allow_file(path); break;
    case Grant::OpenDirectory: scope.allow_directory(path, DirectoryDepth::DirectEntries); break;
    case Grant::OpenDirectoryRecursive: scope.allow_directory(path, DirectoryDepth::Recursive); break;
    // Only the path is handed over; whether it is a file, a folder or gone is for allow_dropped to
    // find out, which is what the Drop rows exercise.
    case Grant::Drop: scope.allow_dropped(path); break;
  }
}

class PageRequest : public ::testing::TestWithParam<RequestCase> {};

// Tree and scope are built anew for each row, so a grant in one row cannot let another pass.
TEST_P(PageRequest, IsAllowedOrRefusedWithTheRightText) {
  const RequestCase& c = GetParam();
  ScopeTree tree;
  FsScope scope;
  for (const Step& step : c.steps) apply(scope, tree, step);
  const std::string command = std::string("plugin:fs|") + c.command;
  const std::string path = tree.path(c.path);
  // "acl" and "forbidden" are short forms for full texts that depend on the row. With command
  // "remove", "acl" becomes "Command plugin:fs|remove not allowed by ACL". The forbidden text
  // quotes the path as requested, so for t/a/../b/x it keeps the "..".
  std::string expected = c.expected;
  if (expected == "acl") expected = "Command " + command + " not allowed by ACL";
  if (expected == "forbidden") expected = "forbidden path: " + path;
  EXPECT_EQ(request(scope, command, path), expected);
}

const Step kOpenFile{Grant::OpenFile, "t/a/file.txt"};

INSTANTIATE_TEST_SUITE_P(
    Scope, PageRequest,
    ::testing::Values(
        RequestCase{"FreshHostRefusesRead", {}, "read_text_file", "t/a/file.txt", "forbidden"},
        RequestCase{"FreshHostRefusesWrite", {}, "write_file", "t/a/file.txt", "forbidden"},
        RequestCase{"FreshHostRefusesExists", {}, "exists", "t/a/file.txt", "forbidden"},
        RequestCase{"RemoveIsRefusedByAclOnAFreshHost", {}, "remove", "t/a/file.txt", "acl"},
        RequestCase{"OpenedFileCanBeRead", {kOpenFile}, "read_text_file", "t/a/file.txt", kOk},
        RequestCase{"OpenedFileCanBeWrittenAsText", {kOpenFile}, "write_text_file", "t/a/file.txt", kOk},
        RequestCase{"OpenedFileCanBeWrittenAsBytes", {kOpenFile}, "write_file", "t/a/file.txt", kOk},
        RequestCase{"OpenedFileReachedThroughDotDot", {kOpenFile}, "read_file", "t/b/../a/./file.txt", kOk},
        RequestCase{"SiblingOfOpenedFileIsRefused", {kOpenFile}, "read_text_file", "t/a/sibling.txt", "forbidden"},
        RequestCase{"RemoveOfOpenedFileIsRefusedByAcl", {kOpenFile}, "remove", "t/a/file.txt", "acl"},
        RequestCase{"RenameIsRefusedByAcl", {kOpenFile}, "rename", "t/a/file.txt", "acl"},
        RequestCase{"NewSavePathCanBeWritten", {{Grant::SaveFile, "t/a/new.json"}}, "write_text_file", "t/a/new.json", kOk},
        RequestCase{"SavePathGrantsNoSibling", {{Grant::SaveFile, "t/a/new.json"}}, "read_text_file", "t/a/file.txt", "forbidden"},
        RequestCase{"DroppedFolderAllowsAnyDepth", {{Grant::Drop, "t/drop"}}, "read_text_file", "t/drop/deep/er/f.txt", kOk},
        RequestCase{"DroppedFolderAllowsNewFilesBelow", {{Grant::Drop, "t/drop"}}, "write_file", "t/drop/deep/new.bin", kOk},
        RequestCase{"DroppedFileAllowsOnlyItself", {{Grant::Drop, "t/a/file.txt"}}, "read_text_file", "t/a/sibling.txt", "forbidden"},
        RequestCase{"DroppedFileCanBeRead", {{Grant::Drop, "t/a/file.txt"}}, "read_text_file", "t/a/file.txt", kOk},
        RequestCase{"VanishedDropGrantsNothing", {{Grant::Drop, "t/gone"}}, "write_file", "t/gone/x", "forbidden"},
        RequestCase{"VanishedDropGrantsNotItself", {{Grant::Drop, "t/gone"}}, "mkdir", "t/gone", "forbidden"},
        RequestCase{"DanglingLinkDropGrantsNotItsTarget", {{Grant::Drop, "t/a/dangling"}}, "write_text_file", "outside/new.txt", "forbidden"},
        RequestCase{"DanglingLinkDropGrantsNoTreeBelowTheTarget", {{Grant::Drop, "t/a/dangling"}}, "write_text_file", "outside/new.txt/x", "forbidden"},
        RequestCase{"LinkToAFolderDropGrantsTheTarget", {{Grant::Drop, "t/a/link"}}, "read_text_file", "outside/secret.txt", kOk},
        RequestCase{"FlatFolderAllowsDirectEntries", {{Grant::OpenDirectory, "t/a"}}, "read_text_file", "t/a/file.txt", kOk},
        RequestCase{"FlatFolderRefusesDeeperEntries", {{Grant::OpenDirectory, "t/a"}}, "read_text_file", "t/a/sub/deep.txt", "forbidden"},
        RequestCase{"RecursiveFolderAllowsItself", {{Grant::OpenDirectoryRecursive, "t/a"}}, "read_dir", "t/a", kOk},
        RequestCase{"DotDotOutOfGrantIsRefused", {{Grant::OpenDirectoryRecursive, "t/a"}}, "read_text_file", "t/a/../b/x", "forbidden"},
        RequestCase{"LinkedFolderPointingOutIsRefused", {{Grant::OpenDirectoryRecursive, "t/a"}}, "read_text_file", "t/a/link/secret.txt", "forbidden"},
        RequestCase{"LinkedFilePointingOutIsRefused", {{Grant::OpenDirectoryRecursive, "t/a"}}, "read_text_file", "t/a/filelink", "forbidden"},
        RequestCase{"DanglingLinkPointingOutIsRefused", {{Grant::OpenDirectoryRecursive, "t/a"}}, "write_text_file", "t/a/dangling", "forbidden"},
        RequestCase{"BracketFolderGrantsItself", {{Grant::Drop, "t/w[e]d"}}, "read_text_file", "t/w[e]d/f", kOk},
        RequestCase{"BracketFolderGrantsNoLookAlike", {{Grant::Drop, "t/w[e]d"}}, "read_text_file", "t/wed/f", "forbidden"},
        RequestCase{"StarFolderGrantsNoLookAlike", {{Grant::Drop, "t/st*r"}}, "read_text_file", "t/star/f", "forbidden"},
        RequestCase{"QuestionFolderGrantsNoLookAlike", {{Grant::Drop, "t/q?"}}, "read_text_file", "t/qx/f", "forbidden"},
        RequestCase{"QuestionFolderGrantsItself", {{Grant::Drop, "t/q?"}}, "read_text_file", "t/q?/f", kOk}),
    [](const ::testing::TestParamInfo<RequestCase>& info) { return std::string(info.param.name); });

// The same command is asked for twice, so only the window label can make the difference.
TEST(PermissionSet, GrantsOnlyTheMainWindow) {
  EXPECT_TRUE(is_granted(MAIN_CAPABILITY, "main", "plugin:dialog|open"));
  EXPECT_FALSE(is_granted(MAIN_CAPABILITY, "other", "plugin:dialog|open"));
}

TEST(PermissionSet, GrantsExactlyTheFileCommandsThatCannotDeleteOrHoldHandles) {
  for (const char* command : {"read_text_file", "write_text_file", "write_file", "exists", "mkdir", "read_dir",
                              "read_file", "read_text_file_lines", "read_text_file_lines_next"}) {
    EXPECT_TRUE(is_granted(MAIN_CAPABILITY, "main", std::string("plugin:fs|") + command)) << command;
  }
  // Several of these are beginnings of granted names, such as "read" of "read_file" and "write" of
  // "write_file", so a prefix comparison would show up here.
  for (const char* command : {"copy_file", "create", "fstat", "ftruncate", "lstat", "open", "read", "remove", "rename",
                              "seek", "size", "stat", "truncate", "unwatch", "watch", "write"}) {
    EXPECT_FALSE(is_granted(MAIN_CAPABILITY, "main", std::string("plugin:fs|") + command)) << command;
  }
  for (const char* command : {"plugin:dialog|ask", "plugin:dialog|confirm", "plugin:dialog|message", "plugin:dialog|save"}) {
    EXPECT_TRUE(is_granted(MAIN_CAPABILITY, "main", command)) << command;
  }
  // Names are compared whole and case-sensitively.
  for (const char* command : {"plugin:FS|read_file", "plugin:fs|read_file ", "fs|read_file", "read_file"}) {
    EXPECT_FALSE(is_granted(MAIN_CAPABILITY, "main", command)) << command;
  }
}

// nullopt means the command may run; otherwise the gate gives the text for the page. A service
// without a matching grant, here "shell", gets the same wording as a refused file command.
TEST(PermissionSet, GateAnswersTheAclRefusal) {
  auto gate = main_capability_gate();
  EXPECT_EQ(gate->check("main", "plugin:fs|read_text_file"), std::nullopt);
  EXPECT_EQ(gate->check("main", "plugin:fs|remove"), "Command plugin:fs|remove not allowed by ACL");
  EXPECT_EQ(gate->check("main", "plugin:shell|open"), "Command plugin:shell|open not allowed by ACL");
}

TEST(FsScopeCheck, AnswersTheResolvedPathThatTheCommandMustOpen) {
  ScopeTree tree;
  FsScope scope;
  scope.allow_file(tree.path("t/a/file.txt"));
  auto checked = scope.check(tree.path("t/b/../a/file.txt"));
  // ASSERT ends the test here on a refusal; std::get below would otherwise throw.
  ASSERT_TRUE(std::holds_alternative<fs::path>(checked));
  EXPECT_EQ(std::get<fs::path>(checked), fs::path(tree.path("t/a/file.txt")));
}

// The whole tree from "/" is granted, so the first two refusals can come only from the form of the
// path. The absolute path at the end shows that the grant itself works.
TEST(FsScopeCheck, RefusesRelativeAndEmptyPaths) {
  FsScope scope;
  scope.allow_directory("/", DirectoryDepth::Recursive);
  EXPECT_EQ(std::get<std::string>(scope.check("etc/passwd")), "forbidden path: etc/passwd");
  EXPECT_EQ(std::get<std::string>(scope.check("")), "forbidden path: ");
  EXPECT_TRUE(std::holds_alternative<fs::path>(scope.check("/etc/passwd")));
}

TEST(FsScopeGrowth, AFailedAdditionThrowsAndAddsNothing) {
  ScopeTree tree;
  FsScope scope;
  EXPECT_THROW(scope.allow_file("relative/file.txt"), ScopeError);
  // The link points to itself, so it can never be resolved. This gives a second kind of failure
  // beside the relative path above, and the pattern list is checked after both.
  fs::create_symlink(tree.path("t/loop"), tree.path("t/loop"));
  EXPECT_THROW(scope.allow_file(tree.path("t/loop")), ScopeError);
  EXPECT_TRUE(scope.patterns().empty());
}

}  // namespace
}  // namespace vandrel::permissions
