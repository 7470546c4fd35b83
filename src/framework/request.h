// One page-to-host call as handlers see it, and its one-shot answer.
//
// Usage (a handler):
//   void handle(const Request& r, Reply reply) {
//     if (!r.args.contains("path")) { reply.reject("..."); return; }
//     reply.resolve({{"ok", true}});           // or later, from any thread
//   }
// Copies of a Reply share one answer: the first resolve/reject wins, later
// ones are ignored. When the last copy goes away unanswered, the page gets
// the rejection "command dropped without an answer", so no promise waits for
// ever.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace vandrel {

struct Request {
  // Full name as the page sent it: "plugin:fs|read_text_file", "solve_gpu".
  std::string command;
  // The JSON argument object; an empty object when the call carried raw bytes.
  nlohmann::json args = nlohmann::json::object();
  // Raw bytes when the page passed a Uint8Array as args (fs write_file and
  // write_text_file); headers then carry "path" (URI-encoded) and "options"
  // (JSON text).
  std::optional<std::vector<std::uint8_t>> body;
  std::map<std::string, std::string> headers;
  // Label of the window whose page sent the call ("main").
  std::string window_label;
};

// What finally goes back to the page: a JSON value or one error string.
struct Answer {
  bool ok = true;
  nlohmann::json value;
  std::string error;
};

class Reply {
 public:
  using Sink = std::function<void(Answer)>;

  // The sink receives the single answer, on the thread that gave it. The
  // framework's sink hands it over to the GTK main thread itself; tests may
  // pass any sink.
  explicit Reply(Sink sink);

  void resolve(nlohmann::json value) const;
  void reject(std::string message) const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace vandrel
