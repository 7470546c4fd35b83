/*
 * Turns a page's JSON arguments into typed dialog requests, or throws InvalidArgs with a text that
 * names the key and the command. Both decoders read through one small helper, which treats a
 * missing key and a null one alike, as not given, and refuses a value of the wrong type. File
 * dialogs keep their settings in a nested "options" map and message dialogs at the top level, so
 * the helper takes a prefix for its error texts. Unknown keys are ignored.
 */
#include "services/dialog_request.h"

namespace vandrel::services {
namespace {
using nlohmann::json;

// Holds a view and a reference, not copies, so the command text and the JSON object must outlive
// it.
class Fields {
 public:
  Fields(std::string_view command, const json& object, std::string prefix)
      : command_(command), object_(object), prefix_(std::move(prefix)) {}

  bool has(std::string_view key) const {
    return object_.is_object() && object_.contains(key) && !object_.at(key).is_null();
  }

  std::optional<std::string> text(std::string_view key) const {
    if (!has(key)) return std::nullopt;
    const json& value = object_.at(key);
    if (!value.is_string()) fail(key, "expected a string");
    return value.get<std::string>();
  }

  bool flag(std::string_view key) const {
    if (!has(key)) return false;
    const json& value = object_.at(key);
    if (!value.is_boolean()) fail(key, "expected a boolean");
    return value.get<bool>();
  }

  std::vector<FileFilter> filters(std::string_view key) const {
    std::vector<FileFilter> out;
    if (!has(key)) return out;
    const json& list = object_.at(key);
    if (!list.is_array()) fail(key, "expected a sequence of filters");
    for (const json& entry : list) {
      // value() throws on anything but an object, hence the test before it. Missing extensions
      // become an empty list, so {"name": "All"} is accepted, while a missing name turns into null
      // and is refused below.
      const json& extensions = entry.is_object() ? entry.value("extensions", json::array()) : json();
      if (!entry.is_object() || !entry.value("name", json()).is_string() || !extensions.is_array())
        fail(key, "expected filters with a name and a list of extensions");
      FileFilter filter{entry.at("name").get<std::string>(), {}};
      for (const json& extension : extensions) {
        if (!extension.is_string()) fail(key, "expected extensions as strings");
        filter.extensions.push_back(extension.get<std::string>());
      }
      out.push_back(std::move(filter));
    }
    return out;
  }

 private:
  // With prefix "options." and key "title" the text starts "invalid args `options.title` for
  // command".
  [[noreturn]] void fail(std::string_view key, std::string_view detail) const {
    throw InvalidArgs("invalid args `" + prefix_ + std::string(key) + "` for command `" + std::string(command_) +
                      "`: " + std::string(detail));
  }

  std::string_view command_;
  const json& object_;
  std::string prefix_;
};

}  // namespace

FileDialogRequest decode_file_dialog(FileDialogRequest::Kind kind, std::string_view command, const json& args) {
  // Static, so that `options` can refer to it without copying the page's JSON.
  static const json kNoOptions = json::object();
  const json& options = args.is_object() && args.contains("options") ? args.at("options") : kNoOptions;
  // A null passes and then reads as if every option were absent.
  if (!options.is_object() && !options.is_null())
    throw InvalidArgs("invalid args `options` for command `" + std::string(command) + "`: expected a map");
  const Fields fields(command, options, "options.");
  FileDialogRequest request;
  request.kind = kind;
  request.title = fields.text("title").value_or("");
  request.default_path = fields.text("defaultPath");
  request.filters = fields.filters("filters");
  // For a save dialog these keys are not even read, so a wrong type there raises no error.
  if (kind == FileDialogRequest::Kind::Open) {
    request.multiple = fields.flag("multiple");
    request.directory = fields.flag("directory");
    request.recursive = fields.flag("recursive");
  }
  return request;
}

MessageDialogRequest decode_message_dialog(MessageDialogRequest::Buttons buttons, std::string_view command,
                                           const json& args) {
  const Fields fields(command, args, "");
  MessageDialogRequest request;
  request.buttons = buttons;
  // Arguments that are no object at all also end here, because has() answers false for them.
  if (!fields.has("message")) {
    throw InvalidArgs("invalid args `message` for command `" + std::string(command) + "`: command " +
                      std::string(command) + " missing required key message");
  }
  request.message = *fields.text("message");
  request.title = fields.text("title").value_or("");
  const std::string kind = fields.text("kind").value_or("info");
  // An unrecognised kind is shown as Info; a kind that is not a string has already thrown.
  request.level = kind == "error"     ? MessageDialogRequest::Level::Error
                  : kind == "warning" ? MessageDialogRequest::Level::Warning
                                      : MessageDialogRequest::Level::Info;
  const bool yes_no = buttons == MessageDialogRequest::Buttons::YesNo;
  request.ok_label = fields.text(yes_no ? "yesButtonLabel" : "okButtonLabel");
  request.cancel_label = fields.text(yes_no ? "noButtonLabel" : "cancelButtonLabel");
  return request;
}

}  // namespace vandrel::services
