/*
 * Pins down the texts that pass between page and host by calling the encoding and decoding
 * functions on plain strings, with no window or web view. Most page messages go through decode,
 * which prints a json value as wire text; malformed, mutated or very deep texts go straight to
 * decode_bridge_message. The tests tell apart three outcomes: a call, an invalid message with its
 * error text, and wrong_key. The remaining tests cover the answers sent back, the file name given
 * to a download and the text of the injected script.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "framework/bridge_protocol.h"

namespace vandrel {
namespace {

using nlohmann::json;
// Twenty characters long; the keyless case below swaps in a filler of the same length.
constexpr const char* kKey = "0123456789abcdefghij";

// dump() throws on invalid UTF-8, so this helper only suits messages that are well-formed json
// values.
DecodedMessage decode(const json& message) { return decode_bridge_message(message.dump(), kKey, "main"); }

TEST(BridgeMessage, DecodesJsonArgumentsAndNamesTheWindow) {
  DecodedMessage m = decode({{"key", kKey}, {"command", "plugin:fs|read_text_file"}, {"args", {{"path", "/a"}}}});
  ASSERT_EQ(m.kind, DecodedMessage::Kind::call);
  EXPECT_EQ(m.request.command, "plugin:fs|read_text_file");
  // The extra parentheses keep the macro from splitting its arguments at the comma inside the
  // braces.
  EXPECT_EQ(m.request.args, (json{{"path", "/a"}}));
  EXPECT_FALSE(m.request.body);
  EXPECT_EQ(m.request.window_label, "main");
}

TEST(BridgeMessage, CarriesRawBytesWithTheirHeaders) {
  // "AAEC/w==" is the bytes 00 01 02 FF.
  DecodedMessage m = decode({{"key", kKey},
                             {"command", "plugin:fs|write_file"},
                             {"body", "AAEC/w=="},
                             {"headers", {{"path", "%2Ftmp%2Fa.png"}, {"options", "{}"}}}});
  ASSERT_EQ(m.kind, DecodedMessage::Kind::call);
  EXPECT_EQ(*m.request.body, (std::vector<std::uint8_t>{0, 1, 2, 0xFF}));
  // The percent-escapes are still there: the decoder hands header values on as they came, and
  // decoding the path is left to the receiver.
  EXPECT_EQ(m.request.headers.at("path"), "%2Ftmp%2Fa.png");
  EXPECT_EQ(m.request.args, json::object());
}

TEST(BridgeMessage, MissingOrNullArgsAreAnEmptyObject) {
  for (const json& message : {json{{"key", kKey}, {"command", "check_gpu"}},
                              json{{"key", kKey}, {"command", "check_gpu"}, {"args", nullptr}}}) {
    DecodedMessage m = decode(message);
    ASSERT_EQ(m.kind, DecodedMessage::Kind::call);
    EXPECT_EQ(m.request.args, json::object());
  }
}

// Unparsable text and a top-level array count as wrong_key too, not as invalid: without a matching
// key the sender gets no error text. Each object here has a usable command, so only its key can
// decide the outcome.
TEST(BridgeMessage, DropsEveryMessageWithoutTheRightKey) {
  const std::vector<std::string> texts = {
      json{{"key", "0123456789abcdefghiJ"}, {"command", "x"}}.dump(),  // one character off
      json{{"key", "0123456789abcdefghij0"}, {"command", "x"}}.dump(),  // longer
      json{{"key", ""}, {"command", "x"}}.dump(),
      json{{"command", "x"}}.dump(),
      json{{"key", 12}, {"command", "x"}}.dump(),
      "not json",
      "[1,2]",
  };
  for (const std::string& text : texts)
    EXPECT_EQ(decode_bridge_message(text, kKey, "main").kind, DecodedMessage::Kind::wrong_key) << text;
}

// The key is right in each of these, so the fault must be reported rather than dropped. They cover
// args that are no object, a body that is not base64, a header value that is not text, and a
// command that is not text.
TEST(BridgeMessage, UndecodableArgumentsGetAnInvalidArgsAnswer) {
  const std::vector<json> messages = {
      {{"key", kKey}, {"command", "solve_gpu"}, {"args", 5}},
      {{"key", kKey}, {"command", "solve_gpu"}, {"args", "text"}},
      {{"key", kKey}, {"command", "plugin:fs|write_file"}, {"body", "***"}},
      {{"key", kKey}, {"command", "plugin:fs|write_file"}, {"body", "AA=="}, {"headers", {{"path", 3}}}},
      {{"key", kKey}, {"command", 7}},
  };
  for (const json& message : messages) {
    DecodedMessage m = decode(message);
    EXPECT_EQ(m.kind, DecodedMessage::Kind::invalid) << message;
    EXPECT_TRUE(m.error.starts_with("invalid args ")) << m.error;
  }
  // The full wording is pinned once, with the argument, the command and the JSON type found; the
  // loop checks only the prefix.
  EXPECT_EQ(decode(messages[0]).error, "invalid args `args` for command `solve_gpu`: expected an object, got number");
}

// The wire text of a keyed call whose args nest `depth` arrays deep.
std::string nested_call(std::size_t depth) {
  // Joined by hand because dump() recurses, so printing a json value this deep could overflow the
  // test's own stack.
  return R"({"key":")" + std::string(kKey) + R"(","command":"probe_echo","args":{"deep":)" + std::string(depth, '[') +
         std::string(depth, ']') + "}}";
}

TEST(BridgeMessage, DeepNestingIsAnsweredInvalidArgsWithoutRecursion) {
  // A million levels (2 MB) used to overflow the stack in the first copy.
  const DecodedMessage deep = decode_bridge_message(nested_call(1'000'000), kKey, "main");
  EXPECT_EQ(deep.kind, DecodedMessage::Kind::invalid);
  EXPECT_EQ(deep.error, "invalid args `args` for command `probe_echo`: nested deeper than 128 levels");
  // Its key is still checked: without the key it is dropped as before.
  std::string keyless = nested_call(1'000'000);
  // The first match is the value of "key", and the filler is equally long, so this message differs
  // from the deep one above in nothing but its key.
  keyless.replace(keyless.find(kKey), std::strlen(kKey), std::string(20, 'x'));
  EXPECT_EQ(decode_bridge_message(keyless, kKey, "main").kind, DecodedMessage::Kind::wrong_key);

  // The limit itself passes, one past it does not; brackets inside text do not count.
  // args is one level, "deep" the next, so 127 brackets reach the limit.
  const DecodedMessage at_limit = decode_bridge_message(nested_call(kMaxArgsDepth - 1), kKey, "main");
  ASSERT_EQ(at_limit.kind, DecodedMessage::Kind::call);
  // Copying a json value recurses once per level, so the deepest accepted args must survive it.
  const Request copy = at_limit.request;  // what a service does with it
  EXPECT_EQ(copy.args, at_limit.request.args);
  // One bracket more: 128 arrays inside the args object make 129 levels.
  EXPECT_EQ(decode_bridge_message(nested_call(kMaxArgsDepth), kKey, "main").kind, DecodedMessage::Kind::invalid);
  const std::string brackets(1'000'000, '[');
  EXPECT_EQ(decode({{"key", kKey}, {"command", "x"}, {"args", {{"text", brackets}}}}).kind, DecodedMessage::Kind::call);
}

TEST(BridgeMessage, SeededGarbageAlwaysDecodesToAnOutcome) {
  // Mutations of a valid call: each decode returns (no throw, no crash).
  const std::string valid = json{{"key", kKey}, {"command", "plugin:fs|write_file"}, {"body", "AAEC"},
                                 {"headers", {{"path", "%2Fa"}}}, {"args", {{"a", {1, {{"b", "\u00e9"}}}}}}}
                                .dump();
  // A fixed seed, and plain remainders instead of a library distribution, give the same edits on
  // every run, so a failing round can be repeated.
  std::mt19937 random(12);
  // Mostly JSON punctuation plus pieces of escapes and numbers, so that many edits hit the syntax
  // rather than plain text.
  const std::string alphabet = "{}[]\",:\\u0dD8 x1e-";
  for (int round = 0; round < 3000; ++round) {
    std::string text = valid;
    const int edits = 1 + int(random() % 6);
    for (int e = 0; e < edits; ++e) {
      // The position may equal the size, which is valid for an insertion at the end; erasing and
      // overwriting need an existing byte and check for it. The + 1 also avoids a remainder by
      // zero.
      const std::size_t at = random() % (text.size() + 1);
      switch (random() % 3) {
        case 0: text.insert(at, 1, alphabet[random() % alphabet.size()]); break;
        case 1: if (at < text.size()) text.erase(at, 1); break;
        // Any byte value may land here, NUL and broken UTF-8 included.
        default: if (at < text.size()) text[at] = char(random() % 256); break;
      }
    }
    // Thirty of the 3000 rounds also get a run of 5000 open brackets in the middle, mixing deep
    // nesting with the damage.
    if (round % 100 == 0) text.insert(text.size() / 2, std::string(5000, '['));
    const DecodedMessage m = decode_bridge_message(text, kKey, "main");
    // An edit may leave the call valid or spoil its key, so those outcomes are accepted as they
    // are.
    if (m.kind == DecodedMessage::Kind::invalid) {
      EXPECT_TRUE(m.error.starts_with("invalid args ")) << m.error;
    }
  }
}

TEST(BridgeAnswer, BinaryValuesTravelAsBase64) {
  // Lengths 0 to 4 cover each padding case. For {0, 1, 2} the 24 bits split into 0, 0, 4, 2, which
  // is "AAEC"; a lone 0xFF splits into 63 and 48, which is "/w" plus two padding signs.
  const std::vector<std::pair<std::vector<std::uint8_t>, std::string>> cases = {
      {{}, ""}, {{0}, "AA=="}, {{0, 1}, "AAE="}, {{0, 1, 2}, "AAEC"}, {{0, 1, 2, 0xFF}, "AAEC/w=="},
      {{'M', 'a', 'n'}, "TWFu"}};
  for (const auto& [bytes, base64] : cases) {
    const json answer = json::parse(encode_bridge_answer({true, json::binary(bytes), {}}));
    // Binary goes under "bytes" instead of "value", which is how the receiver can tell base64 from
    // an ordinary string. An empty value keeps the field, with "" in it.
    EXPECT_EQ(answer, (json{{"ok", true}, {"bytes", base64}})) << base64;
    // And back through the decoder the writes use.
    const DecodedMessage m = decode({{"key", kKey}, {"command", "x"}, {"body", base64}});
    ASSERT_EQ(m.kind, DecodedMessage::Kind::call) << base64;
    // For the empty case the body must be present and empty, not absent.
    EXPECT_EQ(*m.request.body, bytes);
  }
}

TEST(DownloadName, KeepsOnlyTheLastComponent) {
  // "a/b/" has nothing after its last slash and "dir/.." ends in "..", so both fall back to
  // "download". The name with a NUL needs its explicit length, or the literal would end at "a".
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"../../x.sh", "x.sh"},     {"/etc/passwd", "passwd"},   {"vandrel-results.csv", "vandrel-results.csv"},
      {"a/b/", "download"},       {"..", "download"},          {"", "download"},
      {std::string("a\0b", 3), "download"}, {"dir/..", "download"}, {"plan 1.pdf", "plan 1.pdf"}};
  for (const auto& [proposed, name] : cases) EXPECT_EQ(download_file_name(proposed), name) << proposed;
}

TEST(BridgeAnswer, EncodesValueOrErrorAndSurvivesInvalidUtf8) {
  EXPECT_EQ(json::parse(encode_bridge_answer({true, {1, 2}, {}})), (json{{"ok", true}, {"value", {1, 2}}}));
  // A failed answer carries "error" and no "value" at all, not even null.
  EXPECT_EQ(json::parse(encode_bridge_answer({false, nullptr, "Command x not found"})),
            (json{{"ok", false}, {"error", "Command x not found"}}));
  // The byte FF never occurs in UTF-8, and a strict dump would throw on it; it must come out as
  // U+FFFD, the three bytes EF BF BD.
  json answer = json::parse(encode_bridge_answer({true, "bad \xFF byte", {}}));
  EXPECT_EQ(answer["value"], "bad \xEF\xBF\xBD byte");
}

// The answer reaches WebKit as a C string, so no byte of it may be NUL.
TEST(BridgeAnswer, HoldsNoNulByteAndKeepsOneInTheValue) {
  const std::string with_nul("a\0b", 3);
  // One answer for each place data can sit: a string value, binary and the error text.
  for (const Answer& answer : {Answer{true, with_nul, {}}, Answer{true, json::binary({0, 0, 1}), {}},
                               Answer{false, nullptr, with_nul}}) {
    EXPECT_EQ(encode_bridge_answer(answer).find('\0'), std::string::npos);
  }
  EXPECT_EQ(json::parse(encode_bridge_answer({true, with_nul, {}}))["value"], with_nul);
}

TEST(BridgeScript, HoldsTheKeyOnlyInsideItsClosure) {
  // Only the script's text is examined; nothing runs it.
  const std::string script = bridge_script(kKey, "vandrel");
  EXPECT_NE(script.find(std::string("const key = \"") + kKey + "\""), std::string::npos);
  EXPECT_NE(script.find("__VANDREL_HOST__"), std::string::npos);
  EXPECT_EQ(script.find("window.key"), std::string::npos);
  // The opening arrow function gives the key constant a scope of its own; at top level, other
  // scripts of the page could read it by name.
  EXPECT_TRUE(script.starts_with("(() => {"));
}

}  // namespace
}  // namespace vandrel
