// Shared pieces of the service tests: a window without GTK, native dialogs
// that answer at once, a private folder, a file command's request, and a
// synchronous way to collect one answer.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "framework/request.h"
#include "framework/testing/fake_window.h"
#include "framework/window.h"
#include "services/dialog_backend.h"

namespace vandrel::services::testing {

using vandrel::test_support::FakeWindow;

// Dialogs that answer at once with `files` and `answer`, and remember what
// they were asked.
class StubBackend final : public DialogBackend {
 public:
  std::optional<std::vector<std::string>> files;
  bool answer = false;
  std::optional<FileDialogRequest> last_file_request;
  std::optional<MessageDialogRequest> last_message;

  void choose_files(const FileDialogRequest& request, Window&, FilesChosen done) override {
    last_file_request = request;
    done(files);
  }
  void show_message(const MessageDialogRequest& request, Window&, Answered done) override {
    last_message = request;
    done(answer);
  }
};

class TempFolder {
 public:
  TempFolder() {
    std::string templ = (std::filesystem::temp_directory_path() / "vandrel-services-XXXXXX").string();
    path_ = std::filesystem::canonical(mkdtemp(templ.data()));
  }
  ~TempFolder() { std::filesystem::remove_all(path_); }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  std::string operator/(const std::string& relative) const { return (path_ / relative).string(); }
  void write(const std::string& relative, const std::string& text) const {
    std::ofstream(path_ / relative, std::ios::binary) << text;
  }
  std::string read(const std::string& relative) const {
    std::ifstream in(path_ / relative, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

 private:
  std::filesystem::path path_;
};

// A file command at `path`, with the command's other arguments in `extra`.
inline Request path_request(const std::string& command, const std::string& path,
                            nlohmann::json extra = nlohmann::json::object()) {
  Request request;
  request.command = "plugin:fs|" + command;
  request.args = std::move(extra);
  request.args["path"] = path;
  return request;
}

// The page's write of `bytes` to `path`: the bytes as the body, the path in a
// header (URI-encoded by the page; these paths have nothing to encode).
inline Request write_request(const std::string& path, const std::string& bytes) {
  Request request;
  request.command = "plugin:fs|write_file";
  request.body = std::vector<std::uint8_t>(bytes.begin(), bytes.end());
  request.headers = {{"path", path}, {"options", "{}"}};
  return request;
}

// A reply whose answer the test waits for.
struct AnswerSlot {
  std::shared_ptr<std::promise<Answer>> promise = std::make_shared<std::promise<Answer>>();
  std::future<Answer> future = promise->get_future();
  Reply reply{[p = promise](Answer answer) { p->set_value(std::move(answer)); }};
  Answer get() { return future.get(); }
};

}  // namespace vandrel::services::testing
