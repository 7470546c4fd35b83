// The page bridge's wire format. The page sends one JSON text per call:
//   {"key": "<invoke key>", "command": "...", "args": {...}}
//   {"key": "...", "command": "...", "body": "<base64>", "headers": {...}}
// and receives one JSON text: {"ok": true, "value": ...} or {"ok": false, "error": "..."};
// a binary answer (json::binary, a file's bytes) comes as {"ok": true, "bytes": "<base64>"}
// and reaches the page as a Uint8Array. The answer text travels as the
// message reply's error text (see web_window.cpp).
#pragma once

#include <string>
#include <string_view>

#include "framework/request.h"

namespace vandrel {

struct DecodedMessage {
  enum class Kind { call, invalid, wrong_key };
  Kind kind = Kind::call;
  Request request;    // kind == call
  std::string error;  // kind == invalid: the text the page's promise rejects with
};

// Arguments may nest this many arrays and objects deep; deeper ones are
// answered "invalid args ..." before anything recursive touches them.
inline constexpr std::size_t kMaxArgsDepth = 128;

DecodedMessage decode_bridge_message(std::string_view text, std::string_view invoke_key,
                                     const std::string& window_label);
std::string encode_bridge_answer(const Answer& answer);

// Reserved for the bridge itself: the bytes of a download link (blob: or
// data:) that the page clicked, with header "name" = its download name.
// WebKitGTK cannot download blob: addresses of a custom-scheme page, so the
// bridge reads them in the page and hands them over.
inline constexpr const char* kDownloadCommand = "__vandrel_download";

// The name a download proposes in the save dialog: only the last component
// of what the page gave ("../../x.sh" -> "x.sh"); "download" when nothing
// usable is left.
std::string download_file_name(std::string_view proposed);

// The script injected at document start; the key lives only in its closure.
std::string bridge_script(std::string_view invoke_key, std::string_view handler_name);

}  // namespace vandrel
