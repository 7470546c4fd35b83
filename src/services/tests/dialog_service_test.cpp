// The dialog service with a stand-in for the native dialogs: what each
// command answers and how the choices grow the file-system scope.
#include "services/dialog_service.h"

#include <gtest/gtest.h>

#include "services/tests/test_support.h"

namespace vandrel::services {
namespace {
using nlohmann::json;
using testing::AnswerSlot;
using testing::FakeWindow;
using testing::StubBackend;
using testing::TempFolder;

// The service and the tests hold the same scope and backend through shared pointers, so a test
// sets the next choice on backend_ and then reads from scope_ what the dialog granted. GoogleTest
// builds a new fixture for each test, so the scope starts empty every time.
class DialogServiceTest : public ::testing::Test {
 protected:
  // Makes a command synchronous: the stub backend replies inside the call and slot.get() waits for
  // that reply, so a command that never replied would hang the test. The service gets the bare
  // name, while the request carries the prefixed one that the error texts quote.
  Answer call(const std::string& command, json args) {
    Request request;
    request.command = "plugin:dialog|" + command;
    request.args = std::move(args);
    request.window_label = "main";
    AnswerSlot slot;
    service_.handle(command, request, window_, slot.reply);
    return slot.get();
  }
  // The scope's check answers a variant, and holding a path in it means the path is granted.
  bool allowed(const std::string& path) const { return std::holds_alternative<std::filesystem::path>(scope_->check(path)); }

  TempFolder folder_;
  std::shared_ptr<permissions::FsScope> scope_ = std::make_shared<permissions::FsScope>();
  std::shared_ptr<StubBackend> backend_ = std::make_shared<StubBackend>();
  // Must stay below scope_ and backend_: members are built in declaration order, and this one
  // copies both pointers.
  DialogService service_{scope_, backend_};
  FakeWindow window_;
};

const json kOpenArgs = {
    {"options", {{"title", "Open Vandra Project"}, {"multiple", false},
                 {"filters", {{{"name", "Vandra JSON"}, {"extensions", {"vandra.json", "json"}}}}}}}};

// The grant covers the chosen file alone: other.json in the same folder stays refused. The
// filter's two extensions must reach the backend in the order given.
TEST_F(DialogServiceTest, OpenedFileIsAllowedBeforeThePageHearsOfIt) {
  folder_.write("model.json", "{}");
  backend_->files = std::vector<std::string>{folder_ / "model.json"};
  const Answer answer = call("open", kOpenArgs);
  ASSERT_TRUE(answer.ok) << answer.error;
  EXPECT_EQ(answer.value, folder_ / "model.json");
  EXPECT_TRUE(allowed(folder_ / "model.json"));
  EXPECT_FALSE(allowed(folder_ / "other.json"));
  ASSERT_TRUE(backend_->last_file_request);
  EXPECT_EQ(backend_->last_file_request->title, "Open Vandra Project");
  ASSERT_EQ(backend_->last_file_request->filters.size(), 1u);
  EXPECT_EQ(backend_->last_file_request->filters[0].extensions, (std::vector<std::string>{"vandra.json", "json"}));
}

// A cancel is a successful answer holding null, not an error. The save gets the open arguments
// too, so its extra keys must not make it fail.
TEST_F(DialogServiceTest, CancelledDialogAnswersNullAndAllowsNothing) {
  backend_->files = std::nullopt;
  for (const char* command : {"open", "save"}) {
    const Answer answer = call(command, kOpenArgs);
    EXPECT_TRUE(answer.ok);
    EXPECT_TRUE(answer.value.is_null()) << command;
  }
  EXPECT_TRUE(scope_->patterns().empty());
}

// The test never creates new.vandra.json, so both the grant and the later check have to work on a
// path whose last part is missing.
TEST_F(DialogServiceTest, SavePathThatDoesNotExistYetIsAllowed) {
  backend_->files = std::vector<std::string>{folder_ / "new.vandra.json"};
  const Answer answer = call("save", {{"options", {{"title", "Save Vandra Project"}, {"defaultPath", "model.vandra.json"}}}});
  ASSERT_TRUE(answer.ok);
  EXPECT_EQ(answer.value, folder_ / "new.vandra.json");
  EXPECT_TRUE(allowed(folder_ / "new.vandra.json"));
  EXPECT_EQ(backend_->last_file_request->default_path, "model.vandra.json");
}

TEST_F(DialogServiceTest, MultipleChoiceAnswersAListAndAllowsEach) {
  backend_->files = std::vector<std::string>{folder_ / "a.dxf", folder_ / "b.dxf"};
  const Answer answer = call("open", {{"options", {{"multiple", true}}}});
  ASSERT_TRUE(answer.ok);
  // Two plain strings in braces make a JSON array; an object would need key and value pairs.
  EXPECT_EQ(answer.value, json({folder_ / "a.dxf", folder_ / "b.dxf"}));
  EXPECT_TRUE(allowed(folder_ / "a.dxf"));
  EXPECT_TRUE(allowed(folder_ / "b.dxf"));
}

// Two separate folders are needed because grants add up in the one scope: a recursive grant on the
// same folder would hide the limit of the first. Without "recursive", flat/x.json is allowed but
// flat/sub/x.json is not.
TEST_F(DialogServiceTest, ChosenFolderAllowsEntriesToTheRequestedDepth) {
  std::filesystem::create_directories(folder_ / "flat/sub");
  std::filesystem::create_directories(folder_ / "deep/sub");
  backend_->files = std::vector<std::string>{folder_ / "flat"};
  ASSERT_TRUE(call("open", {{"options", {{"directory", true}}}}).ok);
  backend_->files = std::vector<std::string>{folder_ / "deep"};
  ASSERT_TRUE(call("open", {{"options", {{"directory", true}, {"recursive", true}}}}).ok);
  EXPECT_TRUE(allowed(folder_ / "flat/x.json"));
  EXPECT_FALSE(allowed(folder_ / "flat/sub/x.json"));
  EXPECT_TRUE(allowed(folder_ / "deep/sub/x.json"));
}

TEST_F(DialogServiceTest, ChoiceThatCannotEnterTheScopeFailsTheDialog) {
  // A link that names itself can never be resolved, which gives the ELOOP error, number 40 on
  // Linux.
  std::filesystem::create_symlink(folder_ / "loop.json", folder_ / "loop.json");
  const struct {
    std::string chosen;
    std::string error;
  } cases[] = {
      {"relative/path.json", "path must be absolute: relative/path.json"},
      {folder_ / "loop.json", "failed to open file at path: " + folder_ / "loop.json" +
                                  " with error: Too many levels of symbolic links (os error 40)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chosen);
    backend_->files = std::vector<std::string>{c.chosen};
    const Answer answer = call("open", kOpenArgs);
    EXPECT_FALSE(answer.ok);
    EXPECT_EQ(answer.error, c.error);
  }
  // Neither failed choice may leave a pattern behind, so an error answer also means that nothing
  // was granted.
  EXPECT_TRUE(scope_->patterns().empty());
}

TEST_F(DialogServiceTest, ConfirmAndAskAnswerTheUsersChoiceAndMessageAnswersNull) {
  backend_->answer = true;
  EXPECT_EQ(call("confirm", {{"message", "Overlapping regions. Continue?"}}).value, true);
  EXPECT_EQ(backend_->last_message->buttons, MessageDialogRequest::Buttons::OkCancel);
  EXPECT_EQ(backend_->last_message->message, "Overlapping regions. Continue?");
  backend_->answer = false;
  EXPECT_EQ(call("ask", {{"message", "Replace?"}, {"kind", "warning"}}).value, false);
  EXPECT_EQ(backend_->last_message->buttons, MessageDialogRequest::Buttons::YesNo);
  EXPECT_EQ(backend_->last_message->level, MessageDialogRequest::Level::Warning);
  // The stub's answer is still false here, yet the page gets null: the button result of a plain
  // message is not passed on.
  const Answer message = call("message", {{"message", "Saved"}});
  EXPECT_TRUE(message.ok);
  EXPECT_TRUE(message.value.is_null());
}

// Each error names the argument by its path inside the request, such as options.filters, and tells
// a missing key from a value of the wrong type.
TEST_F(DialogServiceTest, BadArgumentsAndUnknownCommandsAreRejected) {
  EXPECT_EQ(call("confirm", json::object()).error,
            "invalid args `message` for command `plugin:dialog|confirm`: command plugin:dialog|confirm missing "
            "required key message");
  EXPECT_EQ(call("message", {{"message", 3}}).error,
            "invalid args `message` for command `plugin:dialog|message`: expected a string");
  EXPECT_EQ(call("open", {{"options", {{"filters", "json"}}}}).error,
            "invalid args `options.filters` for command `plugin:dialog|open`: expected a sequence of filters");
  EXPECT_EQ(call("open", {{"options", {{"multiple", "yes"}}}}).error,
            "invalid args `options.multiple` for command `plugin:dialog|open`: expected a boolean");
  EXPECT_EQ(call("pick_color", json::object()).error, "Command plugin:dialog|pick_color not found");
  // Still empty after two bad open calls, which shows that arguments are checked before the
  // backend is asked to show a dialog.
  EXPECT_FALSE(backend_->last_file_request);
}

}  // namespace
}  // namespace vandrel::services
