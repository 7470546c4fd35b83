// The file commands against a scope: reading and writing at granted paths,
// refusals elsewhere, and the raw-body form of the writes.
#include "services/file_commands.h"

#include <gtest/gtest.h>

#include "services/fs_service.h"
#include "services/tests/test_support.h"

namespace vandrel::services {
namespace {
using nlohmann::json;
using testing::AnswerSlot;
using testing::FakeWindow;
using testing::path_request;
using testing::TempFolder;

// The page's form: bytes as the body, the path URI-encoded in a header.
Request write_request(const std::string& command, const std::string& encoded_path, const std::string& bytes,
                      const std::string& options = "{}") {
  // The args stay empty: a write takes its path and options from the headers, with the options as
  // JSON text.
  Request request;
  request.command = "plugin:fs|" + command;
  request.body = std::vector<std::uint8_t>(bytes.begin(), bytes.end());
  request.headers = {{"path", encoded_path}, {"options", options}};
  return request;
}

// Three paths cover the cases: chosen.json exists and is granted, "new file.json" is granted but
// not yet there, and sibling.json exists without a grant.
class FileCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.write("chosen.json", "{\"a\":\"\xC3\xA9\"}");
    folder_.write("sibling.json", "secret");
    scope_.allow_file(folder_ / "chosen.json");
    scope_.allow_file(folder_ / "new file.json");
  }
  // Calls the command directly on the test's thread, so no AnswerSlot is needed. The bare name
  // picks the command and the request holds the prefixed one.
  Answer run(const std::string& command, const Request& request) { return run_file_command(command, request, scope_); }

  TempFolder folder_;
  permissions::FsScope scope_;
};

TEST_F(FileCommands, ReadAnswersTheBytesOfAGrantedFile) {
  for (const char* command : {"read_text_file", "read_file"}) {
    const Answer answer = run(command, path_request(command, folder_ / "chosen.json", {{"options", json::object()}}));
    ASSERT_TRUE(answer.ok) << answer.error;
    // Even the text command answers raw bytes, not a JSON string: the two bytes C3 A9 of the one
    // accented letter come back as they are, 10 bytes in all.
    EXPECT_EQ(answer.value, json::binary({'{', '"', 'a', '"', ':', '"', 0xC3, 0xA9, '"', '}'})) << command;
  }
}

TEST_F(FileCommands, WriteCreatesOrReplacesTheFileAtTheDecodedPath) {
  // Only the name with a real space is granted, so %20 has to be decoded before the scope is
  // asked, or the write would be refused.
  const std::string encoded = folder_ / "new%20file.json";
  ASSERT_TRUE(run("write_text_file", write_request("write_text_file", encoded, "first")).ok);
  EXPECT_EQ(folder_.read("new file.json"), "first");
  // The explicit length 5 keeps the zero byte; without it the string would end after 4 bytes. This
  // shorter content must also replace "first" without leftovers.
  const Answer replaced = run("write_file", write_request("write_file", encoded, std::string("\x89PNG\0", 5)));
  ASSERT_TRUE(replaced.ok) << replaced.error;
  EXPECT_EQ(folder_.read("new file.json"), std::string("\x89PNG\0", 5));
  // Appending one byte to the 5 already there gives 6, with the zero byte still in the middle.
  ASSERT_TRUE(run("write_file", write_request("write_file", encoded, "+", "{\"append\":true}")).ok);
  EXPECT_EQ(folder_.read("new file.json"), std::string("\x89PNG\0+", 6));
}

// Being in the same folder as a granted file gives no access. Even exists answers the refusal
// instead of true, and the last check shows that the refused write left the file unchanged.
TEST_F(FileCommands, PathsOutsideTheScopeAreRefusedAndLeftAlone) {
  const std::string sibling = folder_ / "sibling.json";
  EXPECT_EQ(run("read_text_file", path_request("read_text_file", sibling)).error, "forbidden path: " + sibling);
  EXPECT_EQ(run("exists", path_request("exists", sibling)).error, "forbidden path: " + sibling);
  EXPECT_EQ(run("write_text_file", write_request("write_text_file", sibling, "x")).error, "forbidden path: " + sibling);
  EXPECT_EQ(folder_.read("sibling.json"), "secret");
}

TEST_F(FileCommands, WriteOptionsThatForbidCreatingOrReplacingAreHonoured) {
  // createNew needs the name to be free, but chosen.json is there; below, create false needs a
  // file, but "new file.json" is missing. Both paths are granted, so the options alone cause the
  // failures.
  const Answer fresh_only = run("write_file", write_request("write_file", folder_ / "chosen.json", "x", "{\"createNew\":true}"));
  EXPECT_FALSE(fresh_only.ok);
  EXPECT_NE(fresh_only.error.find("File exists"), std::string::npos) << fresh_only.error;
  const Answer no_create = run("write_file", write_request("write_file", folder_ / "new%20file.json", "x", "{\"create\":false}"));
  EXPECT_FALSE(no_create.ok);
  EXPECT_FALSE(std::filesystem::exists(folder_ / "new file.json"));
  EXPECT_EQ(folder_.read("chosen.json"), "{\"a\":\"\xC3\xA9\"}");
}

TEST_F(FileCommands, MalformedRequestsGetTheInvalidArgumentsText) {
  Request no_body = write_request("write_text_file", folder_ / "chosen.json", "");
  // An empty body still counts as data, so it has to be removed altogether to get the missing key
  // error.
  no_body.body.reset();
  EXPECT_EQ(run("write_text_file", no_body).error,
            "invalid args `data` for command `plugin:fs|write_text_file`: command plugin:fs|write_text_file missing "
            "required key data");
  Request no_path = write_request("write_file", "", "x");
  no_path.headers.erase("path");
  EXPECT_EQ(run("write_file", no_path).error,
            "invalid args `path` for command `plugin:fs|write_file`: command plugin:fs|write_file missing required "
            "key path");
  Request number_path = path_request("read_file", "");
  number_path.args["path"] = 7;
  EXPECT_EQ(run("read_file", number_path).error, "invalid args `path` for command `plugin:fs|read_file`: expected a string");
  // The path is granted, so this error comes from the unknown command name and not from the scope.
  EXPECT_EQ(run("remove", path_request("remove", folder_ / "chosen.json")).error, "Command plugin:fs|remove not found");
}

TEST_F(FileCommands, FolderCommandsWorkInsideAGrantedTree) {
  // The tree is granted before it exists, so the first exists answers false rather than a refusal.
  // The recursive mkdir then creates tree, a and b in one call.
  scope_.allow_directory(folder_ / "tree", permissions::DirectoryDepth::Recursive);
  EXPECT_EQ(run("exists", path_request("exists", folder_ / "tree")).value, false);
  ASSERT_TRUE(run("mkdir", path_request("mkdir", folder_ / "tree/a/b", {{"options", {{"recursive", true}}}})).ok);
  EXPECT_FALSE(run("mkdir", path_request("mkdir", folder_ / "tree/a")).ok);  // exists already
  folder_.write("tree/a/f.txt", "x");
  const Answer listing = run("read_dir", path_request("read_dir", folder_ / "tree/a"));
  ASSERT_TRUE(listing.ok) << listing.error;
  ASSERT_EQ(listing.value.size(), 2u);
  for (const json& entry : listing.value) {
    // Entries are matched by name because a directory listing has no fixed order.
    EXPECT_EQ(entry["isDirectory"], entry["name"] == "b");
    EXPECT_EQ(entry["isFile"], entry["name"] == "f.txt");
  }
}

// One drop mixes a relative path, a folder, a file and a missing path. The bad first and last
// entries must not stop the good ones: the folder is granted to its full depth, the file without
// its neighbour two.json.
TEST(FsServiceDrop, DroppedPathsGrowTheScopeAndBadOnesAreIgnored) {
  TempFolder folder;
  std::filesystem::create_directories(folder / "drop/deep/er");
  folder.write("one.json", "1");
  folder.write("two.json", "2");
  auto scope = std::make_shared<permissions::FsScope>();
  FsService service(scope);
  FakeWindow window;
  service.on_files_dropped({"relative/ignored", folder / "drop", folder / "one.json", folder / "gone"}, window);
  const auto allowed = [&](const std::string& path) {
    return std::holds_alternative<std::filesystem::path>(scope->check(path));
  };
  EXPECT_TRUE(allowed(folder / "drop/deep/er/f.txt"));
  EXPECT_TRUE(allowed(folder / "one.json"));
  EXPECT_FALSE(allowed(folder / "two.json"));
  EXPECT_FALSE(allowed(folder / "gone/later.json"));

  // The commands themselves run on the service's own thread and still answer.
  Request request = path_request("read_text_file", folder / "one.json");
  AnswerSlot slot;
  service.handle("read_text_file", request, window, slot.reply);
  const Answer answer = slot.get();
  ASSERT_TRUE(answer.ok) << answer.error;
  EXPECT_EQ(answer.value, json::binary({'1'}));
}

}  // namespace
}  // namespace vandrel::services
