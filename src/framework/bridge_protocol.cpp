/*
 * Turns the page's JSON call texts into requests, turns answers back into text, and builds the
 * script that forms the page's end of the same exchange. Decoding keeps a fixed order: nesting is
 * measured on the raw text, the text is parsed whole or shallow, the key is compared, and then the
 * command, headers and body or args are read. Until the key matches, the result says nothing but
 * wrong_key. Field names and the base64 form appear both in the C++ code and in the script, so a
 * change to one side needs the same change in the other.
 */
#include "framework/bridge_protocol.h"

#include <algorithm>
#include <array>

namespace vandrel {

namespace {
using nlohmann::json;

// Collects the differences of all bytes instead of stopping at the first, so the time taken does
// not tell how many leading characters matched. Only a different length returns early.
bool same_key(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  for (std::size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

// Trailing '=' signs are dropped whatever their number, so padded and unpadded text decode alike.
// Empty text gives an empty vector, not nullopt.
std::optional<std::vector<std::uint8_t>> base64_decode(std::string_view text) {
  // Built once, on the first call. -1 marks characters outside the alphabet, which includes a '='
  // in the middle of the text.
  static const std::array<int, 256> table = [] {
    std::array<int, 256> t{};
    t.fill(-1);
    const std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (std::size_t i = 0; i < alphabet.size(); ++i) t[static_cast<unsigned char>(alphabet[i])] = int(i);
    return t;
  }();
  while (!text.empty() && text.back() == '=') text.remove_suffix(1);
  // Four characters carry three bytes; a rest of two or three carries one or two. A single
  // leftover character has only 6 bits, too few for a byte.
  if (text.size() % 4 == 1) return std::nullopt;
  std::vector<std::uint8_t> out;
  out.reserve(text.size() * 3 / 4);
  std::uint32_t acc = 0;
  int bits = 0;
  for (char c : text) {
    int v = table[static_cast<unsigned char>(c)];
    if (v < 0) return std::nullopt;
    acc = (acc << 6) | std::uint32_t(v);
    bits += 6;
    // "TWE" holds 19, 22, 4. After two characters 12 bits are pending: 1238 >> 4 = 77 ('M'), 4
    // bits stay. The third makes 10: the low byte of acc >> 2 is 97 ('a'). The last 2 bits are
    // dropped. Older bits shift out of the unsigned acc, and the mask hides the rest.
    if (bits >= 8) {
      bits -= 8;
      out.push_back(std::uint8_t((acc >> bits) & 0xFF));
    }
  }
  return out;
}

// Appends to `out`, so that a large file is written once, in place.
void append_base64(const std::vector<std::uint8_t>& bytes, std::string& out) {
  static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    const std::uint32_t v = std::uint32_t(bytes[i]) << 16 | std::uint32_t(bytes[i + 1]) << 8 | bytes[i + 2];
    out += alphabet[v >> 18];
    out += alphabet[(v >> 12) & 63];
    out += alphabet[(v >> 6) & 63];
    out += alphabet[v & 63];
  }
  // One leftover byte gives two characters and "==", two give three and "=". The byte 0x4D alone
  // becomes 19 and 16, so "TQ==".
  if (i < bytes.size()) {
    const bool two = i + 1 < bytes.size();
    const std::uint32_t v = std::uint32_t(bytes[i]) << 16 | (two ? std::uint32_t(bytes[i + 1]) << 8 : 0);
    out += alphabet[v >> 18];
    out += alphabet[(v >> 12) & 63];
    out += two ? alphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
}

// The deepest nesting of arrays and objects in a JSON text, counted without
// parsing (strings skipped), so that a hostile text is measured before any
// recursive code sees it.
std::size_t nesting_depth(std::string_view text) {
  std::size_t depth = 0, deepest = 0;
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      // Steps over the escaped character, so that \" does not end the string.
      if (c == '\\') ++i;
      else if (c == '"') in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if ((c == ']' || c == '}') && depth > 0) {
      // Kinds of bracket are not matched here, as the parser rejects such text later. A stray
      // closing one at depth 0 is ignored, or the unsigned count would wrap.
      --depth;
    }
  }
  return deepest;
}

// Parses a text nested too deeply for the rest of the host, keeping only the
// shallow part (enough for the key and the command). nlohmann's parser
// itself is iterative; the deep values are dropped as they are met.
json parse_shallow(std::string_view text) {
  // The outermost object opens at depth 0, so containers at depths 0 to 2 stay and those below are
  // discarded. The key and command are direct members of the message and survive.
  const auto keep = [](int depth, json::parse_event_t event, json&) {
    const bool opens = event == json::parse_event_t::object_start || event == json::parse_event_t::array_start;
    return !(opens && depth > 2);
  };
  return json::parse(text, keep, false);
}

DecodedMessage invalid(std::string text) { return {DecodedMessage::Kind::invalid, {}, std::move(text)}; }
}  // namespace

DecodedMessage decode_bridge_message(std::string_view text, std::string_view invoke_key,
                                     const std::string& window_label) {
  // The message object itself is one level.
  const bool too_deep = nesting_depth(text) > kMaxArgsDepth + 1;
  // With the limit of 128, a text of 129 levels is still parsed whole and one of 130 goes the
  // shallow way. Neither parse throws: malformed text gives a discarded value, which is not an
  // object and so ends as wrong_key.
  json message = too_deep ? parse_shallow(text) : json::parse(text, nullptr, false);
  if (!message.is_object() || !message.contains("key") || !message["key"].is_string() ||
      !same_key(message["key"].get_ref<const std::string&>(), invoke_key))
    return {DecodedMessage::Kind::wrong_key, {}, {}};

  if (!message.contains("command") || !message["command"].is_string())
    return invalid("invalid args `command`: expected the command name as text");
  Request request;
  request.command = message["command"].get<std::string>();
  request.window_label = window_label;
  const std::string for_command = " for command `" + request.command + "`: ";
  // Waits until the command is known, so the refusal can name it, but must come before headers and
  // args are read, since the shallow parse has dropped parts of them.
  if (too_deep)
    return invalid("invalid args `args`" + for_command + "nested deeper than " + std::to_string(kMaxArgsDepth) +
                   " levels");

  if (message.contains("headers")) {
    const json& headers = message["headers"];
    if (!headers.is_object()) return invalid("invalid args `headers`" + for_command + "expected an object");
    for (const auto& [name, value] : headers.items()) {
      if (!value.is_string()) return invalid("invalid args `headers`" + for_command + "header values must be text");
      request.headers[name] = value.get<std::string>();
    }
  }
  if (message.contains("body")) {
    const json& body = message["body"];
    // A body wins over args when a message has both. A body that is not text gets the same refusal
    // as bad base64, while an empty string is a valid empty body.
    auto bytes = body.is_string() ? base64_decode(body.get_ref<const std::string&>()) : std::nullopt;
    if (!bytes) return invalid("invalid args `body`" + for_command + "the raw body is not base64");
    request.body = std::move(*bytes);
  } else if (message.contains("args") && !message["args"].is_null()) {
    if (!message["args"].is_object())
      return invalid("invalid args `args`" + for_command + "expected an object, got " +
                     std::string(message["args"].type_name()));
    request.args = std::move(message["args"]);
  }
  return {DecodedMessage::Kind::call, std::move(request), {}};
}

std::string encode_bridge_answer(const Answer& answer) {
  if (answer.ok && answer.value.is_binary()) {
    // Built by hand: base64 needs no escaping, and a large file is not
    // copied once more through a JSON value.
    const std::string head = R"({"ok":true,"bytes":")", tail = "\"}";
    std::string out;
    // Four characters for each started group of three bytes: 4 bytes need (4 + 2) / 3 * 4 = 8.
    out.reserve(head.size() + (answer.value.get_binary().size() + 2) / 3 * 4 + tail.size());
    out += head;
    append_base64(answer.value.get_binary(), out);
    out += tail;
    return out;
  }
  json out = answer.ok ? json{{"ok", true}, {"value", answer.value}} : json{{"ok", false}, {"error", answer.error}};
  // Lossy on invalid UTF-8 rather than throwing: the page must get an answer.
  return out.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string download_file_name(std::string_view proposed) {
  const std::size_t slash = proposed.find_last_of('/');
  std::string_view name = slash == std::string_view::npos ? proposed : proposed.substr(slash + 1);
  // A proposal ending in a slash, such as "a/", leaves an empty name and gets the fallback too.
  if (name.empty() || name == "." || name == ".." || name.find('\0') != std::string_view::npos) return "download";
  return std::string(name);
}

// The script keeps its own references to postMessage, JSON, btoa and the like, so it must run
// before page scripts that might replace them. It does nothing when the message handler is missing
// or the host object already exists. Answers arrive as the rejection of the posted message, so
// that branch is the one that resolves or rejects the caller's promise. Script clicks, dispatched
// events and user clicks on a blob: or data: download link all end in saveExport, which sends the
// bytes under kDownloadCommand.
std::string bridge_script(std::string_view invoke_key, std::string_view handler_name) {
  // Dumping as JSON adds the quotes and escapes, so the value can be pasted into the script as a
  // string literal.
  const std::string key = json(std::string(invoke_key)).dump();
  const std::string handler = json(std::string(handler_name)).dump();
  return R"JS((() => {
  const handlers = window.webkit && window.webkit.messageHandlers;
  const channel = handlers && handlers[)JS" + handler + R"JS(];
  if (!channel || window.__VANDREL_HOST__) return;
  const key = )JS" + key + R"JS(;
  const post = channel.postMessage.bind(channel);
  const stringify = JSON.stringify;
  const parse = JSON.parse;
  const fromCharCode = String.fromCharCode;
  const encode = btoa;
  const fromBase64 = atob;
  const charCodeAt = String.prototype.charCodeAt;
  // JSON.stringify writes a lone UTF-16 surrogate as an escape (a paired one
  // as the character itself); the host cannot read such text, so the call
  // is refused here rather than sent and never answered.
  const loneSurrogate = /(?:^|[^\\])(?:\\\\)*\\u[dD][89a-fA-F][0-9a-fA-F]{2}/;
  const toBytes = (b64) => {
    const binary = fromBase64(b64);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; i += 1) bytes[i] = charCodeAt.call(binary, i);
    return bytes;
  };
  const text = (e) => (e && typeof e === 'object' && 'message' in e ? String(e.message) : String(e));
  const toBase64 = (bytes) => {
    let binary = '';
    for (let i = 0; i < bytes.length; i += 0x8000) binary += fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return encode(binary);
  };
  const invoke = (command, args, options) => new Promise((resolve, reject) => {
    const message = { key, command: String(command), headers: {} };
    const headers = options && options.headers;
    if (headers) for (const name of Object.keys(headers)) message.headers[name] = String(headers[name]);
    if (args instanceof ArrayBuffer) args = new Uint8Array(args);
    if (ArrayBuffer.isView(args)) message.body = toBase64(new Uint8Array(args.buffer, args.byteOffset, args.byteLength));
    else message.args = args === undefined ? {} : args;
    let wire;
    try { wire = stringify(message); } catch (e) { reject(text(e)); return; }
    if (loneSurrogate.test(wire)) {
      reject('invalid args `args` for command `' + message.command + '`: text holds a lone UTF-16 surrogate');
      return;
    }
    // The host's answer is the reply's error text; a reply with a value is
    // WebKit's own, for a call the host dropped.
    post(wire).then(() => reject('the host dropped the call'), (e) => {
      const answer = text(e);
      let result;
      try { result = parse(answer); } catch { reject(answer); return; }
      if (!result || typeof result !== 'object') reject(answer);
      else if (!result.ok) reject(result.error);
      else if (typeof result.bytes === 'string') resolve(toBytes(result.bytes));
      else resolve(result.value);
    });
  });
  const isExport = (a) => a instanceof HTMLAnchorElement && a.hasAttribute('download') && /^(blob|data):/.test(a.href);
  const saveExport = (a) => {
    const name = a.getAttribute('download') || 'download';
    fetch(a.href).then((r) => r.arrayBuffer())
      .then((data) => invoke()JS" + json(std::string(kDownloadCommand)).dump() + R"JS(, new Uint8Array(data), { headers: { name } }))
      .catch((e) => console.error('Download failed:', text(e)));
  };
  const click = HTMLAnchorElement.prototype.click;
  HTMLAnchorElement.prototype.click = function () {
    if (isExport(this)) saveExport(this); else click.call(this);
  };
  const dispatch = EventTarget.prototype.dispatchEvent;
  EventTarget.prototype.dispatchEvent = function (event) {
    if (event && event.type === 'click' && isExport(this)) { saveExport(this); return false; }
    return dispatch.call(this, event);
  };
  addEventListener('click', (event) => {
    const a = event.target instanceof Element ? event.target.closest('a') : null;
    if (a && isExport(a)) { event.preventDefault(); saveExport(a); }
  }, true);
  Object.defineProperty(window, '__VANDREL_HOST__', {
    value: Object.freeze({ invoke }), enumerable: false, configurable: false, writable: false,
  });
})();
)JS";
}

}  // namespace vandrel
