#include <gtest/gtest.h>

#include "framework/bridge_protocol.h"

namespace vandrel {
namespace {

using nlohmann::json;
constexpr const char* kKey = "0123456789abcdefghij";

DecodedMessage decode(const json& message) { return decode_bridge_message(message.dump(), kKey, "main"); }

TEST(BridgeMessage, DecodesJsonArgumentsAndNamesTheWindow) {
  DecodedMessage m = decode({{"key", kKey}, {"command", "plugin:fs|read_text_file"}, {"args", {{"path", "/a"}}}});
  ASSERT_EQ(m.kind, DecodedMessage::Kind::call);
  EXPECT_EQ(m.request.command, "plugin:fs|read_text_file");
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
  EXPECT_EQ(decode(messages[0]).error, "invalid args `args` for command `solve_gpu`: expected an object, got number");
}

TEST(BridgeAnswer, EncodesValueOrErrorAndSurvivesInvalidUtf8) {
  EXPECT_EQ(json::parse(encode_bridge_answer({true, {1, 2}, {}})), (json{{"ok", true}, {"value", {1, 2}}}));
  EXPECT_EQ(json::parse(encode_bridge_answer({false, nullptr, "Command x not found"})),
            (json{{"ok", false}, {"error", "Command x not found"}}));
  json answer = json::parse(encode_bridge_answer({true, "bad \xFF byte", {}}));
  EXPECT_EQ(answer["value"], "bad \xEF\xBF\xBD byte");
}

TEST(BridgeScript, HoldsTheKeyOnlyInsideItsClosure) {
  const std::string script = bridge_script(kKey, "vandrel");
  EXPECT_NE(script.find(std::string("const key = \"") + kKey + "\""), std::string::npos);
  EXPECT_NE(script.find("__VANDREL_HOST__"), std::string::npos);
  EXPECT_EQ(script.find("window.key"), std::string::npos);
  EXPECT_TRUE(script.starts_with("(() => {"));
}

}  // namespace
}  // namespace vandrel
