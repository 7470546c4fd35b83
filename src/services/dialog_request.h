// What the page asks of a native dialog, decoded from the JSON arguments of
// "plugin:dialog|open", "save", "message", "ask" and "confirm".
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace vandrel::services {

// Arguments of the wrong kind; what() is the page's error text.
class InvalidArgs : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct FileFilter {
  std::string name;
  std::vector<std::string> extensions;  // without the leading dot: "vandra.json"
};

struct FileDialogRequest {
  enum class Kind { Open, Save };
  Kind kind = Kind::Open;
  std::string title;
  std::optional<std::string> default_path;
  std::vector<FileFilter> filters;
  bool multiple = false;
  bool directory = false;
  bool recursive = false;
};

struct MessageDialogRequest {
  enum class Buttons { Ok, OkCancel, YesNo };
  enum class Level { Info, Warning, Error };
  Buttons buttons = Buttons::Ok;
  Level level = Level::Info;
  std::string title;
  std::string message;
  std::optional<std::string> ok_label;
  std::optional<std::string> cancel_label;
};

// `command` is the full name, for the error texts. Throw InvalidArgs.
FileDialogRequest decode_file_dialog(FileDialogRequest::Kind kind, std::string_view command,
                                     const nlohmann::json& args);
MessageDialogRequest decode_message_dialog(MessageDialogRequest::Buttons buttons, std::string_view command,
                                           const nlohmann::json& args);

}  // namespace vandrel::services
