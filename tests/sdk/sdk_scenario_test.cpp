/*
 * Checks the JSON settings that choose an SDK implementation and script the host behind it.
 * Configure applies a whole scenario, SendHostMessage injects a single host message, and the Check
 * functions only judge a value and report an error naming the offending key. Replies and injected
 * messages arrive through the engine's message queue, so the tests run frames before they look at
 * callbacks.
 */
#include "sdk/sdk_scenario.h"

#include "sdk/sdk_interface_android.h"
#include "sdk/sdk_interface_default.h"
#include "sdk_fixture.h"

namespace {

class SdkScenarioTest : public SdkTest {
 protected:
  SdkScenarioTest() : SdkTest(engine::Platform::Desktop) {}
};

// Two replies are tied to code 5, so a single ShowReward triggers both the valid answer and the
// malformed one.
TEST_F(SdkScenarioTest, AndroidOverTheScriptedHostAnswersAndReplies) {
  std::string err;
  auto scenario = nlohmann::json::parse(R"({
    "sdk": "android",
    "host": {"getVideoFlag": true, "channel": 4, "missing": ["getIntersFlag"],
             "replies": [{"on": 1, "after": 0.5, "type": 2, "msg": "u-42"},
                         {"on": 5, "type": 7, "msg": "1"},
                         {"on": 5, "data": "broken"}]}})");
  ASSERT_TRUE(SdkScenario::Configure(scenario, err)) << err;
  ASSERT_NE(dynamic_cast<SDKInterfaceAndroid*>(&sdk()), nullptr);
  // The receiver must exist before the first reply is due, since messages are delivered to its
  // object.
  PonaSDKCallback& receiver = PonaSDKCallback::InitCallback();
  std::vector<std::string> fired;
  sdk().OnLoginSuccess = [&] { fired.push_back("login"); };
  sdk().OnRewardVideo = [&](const std::string& c) { fired.push_back("video " + c); };

  EXPECT_TRUE(sdk().getVideoFlag());
  EXPECT_EQ(sdk().requestChannelValue(), 4);
  // A method listed as missing answers false and costs one error line, which the count below pins
  // down.
  EXPECT_FALSE(sdk().getIntersFlag());
  EXPECT_EQ(Logs("error").size(), 1u);

  sdk().Login();
  // The login reply is due after 0.5 seconds: 0.4 seconds is too early, and another 0.3 brings the
  // total to 0.7, past the due time.
  engine_.RunSeconds(0.4, 0.1f);
  EXPECT_FALSE(receiver.IsLogin);
  engine_.RunSeconds(0.3, 0.1f);
  EXPECT_TRUE(receiver.IsLogin);

  sdk().ShowReward();
  engine_.RunFrames(2);
  EXPECT_EQ(fired, (std::vector<std::string>{"login", "video 1"}));
  EXPECT_EQ(Logs("error").size(), 2u);  // the broken reply: one line, nothing fired
}

// The same kind of message is given in its three accepted forms: type with msg, raw data, and
// explicit object, operation and payload. A type written as the string "7" works like the number.
TEST_F(SdkScenarioTest, HostMessageStepsReachTheirObjectAtTheNextFrame) {
  std::string err;
  ASSERT_TRUE(SdkScenario::Configure({{"sdk", "android"}}, err)) << err;
  PonaSDKCallback::InitCallback();
  std::vector<std::string> fired;
  sdk().OnRewardVideo = [&](const std::string& c) { fired.push_back(c); };
  ASSERT_TRUE(SdkScenario::SendHostMessage({{"do", "host_message"}, {"type", "7"}, {"msg", "0"}}, err)) << err;
  ASSERT_TRUE(SdkScenario::SendHostMessage({{"data", R"({"type":7,"msg":"1"})"}}, err)) << err;
  ASSERT_TRUE(SdkScenario::SendHostMessage(
      {{"object", "QelReceive"}, {"operation", "recieveMessageFromAndroid"}, {"payload", R"({"type":7,"msg":"2"})"}}, err))
      << err;
  // Queued messages do nothing before the frame runs, and then they arrive in the order they were
  // sent.
  EXPECT_TRUE(fired.empty());
  engine_.RunFrames(1);
  EXPECT_EQ(fired, (std::vector<std::string>{"0", "1", "2"}));
  EXPECT_EQ(Of("host_in").size(), 3u);
}

TEST_F(SdkScenarioTest, HostlessAndIosNeedNoHost) {
  std::string err;
  // The "host" entry may be left out when the implementation does not use one.
  ASSERT_TRUE(SdkScenario::Configure({{"sdk", "hostless"}}, err));
  EXPECT_NE(dynamic_cast<SDKInterfaceDefault*>(&sdk()), nullptr);
}

// Each row breaks a single rule and expects the full error text. List entries are named by index,
// so a bad delay in the first reply is reported as replies[0].after.
TEST_F(SdkScenarioTest, BadSettingsAreRefusedWithTheirKey) {
  // `key` selects the checker and `value` is what it judges; the expected text must match exactly.
  struct Case {
    const char* key;
    nlohmann::json value;
    const char* error;
  } cases[] = {
      {"sdk", "symbian", R"(sdk: expected "android", "hostless" or "ios", got "symbian")"},
      {"sdk", 1, R"(sdk: expected "android", "hostless" or "ios", got 1)"},
      {"host", 1, "host: expected an object"},
      {"host", {{"getVideoFlag", 1}}, "host.getVideoFlag: expected true or false"},
      {"host", {{"channel", "3"}}, "host.channel: expected a 32-bit integer"},
      {"host", {{"chanel", 3}}, R"(host: unknown key "chanel")"},
      {"host", {{"missing", "x"}}, "host: missing: expected a list of method names"},
      {"host", {{"replies", {{{"on", 5}}}}},
       R"(host.replies[0]: give either "type" and "msg", or "data", or "object", "operation" and "payload")"},
      {"host", {{"replies", {{{"type", 7}, {"msg", "1"}}}}}, "host: replies[0].on: expected a 32-bit integer message code"},
      {"host", {{"replies", {{{"on", 5}, {"type", 7}}}}}, "host.replies[0].msg: missing"},
      {"host", {{"replies", {{{"on", 5}, {"type", 7}, {"msg", "1"}, {"after", "soon"}}}}},
       "host: replies[0].after: expected seconds (a number, 0 or more)"},
      {"host_message", {{"type", true}, {"msg", "1"}}, "host_message.type: expected an integer or a string"},
      {"host_message", {{"data", 5}}, "host_message.data: expected a string"},
      {"host_message", {{"object", "A"}, {"payload", "p"}}, "host_message.operation: expected a string"},
      {"host_message", {{"on", 5}, {"data", "x"}}, R"(host_message: unknown key "on")"},
  };
  for (auto& c : cases) {
    // A fresh string for each row keeps an earlier message from satisfying a later comparison.
    std::string err;
    std::string key = c.key;
    bool ok = key == "sdk"    ? SdkScenario::CheckSdk(c.value, err)
              : key == "host" ? SdkScenario::CheckHost(c.value, err)
                              : SdkScenario::CheckHostMessage(c.value, err);
    EXPECT_FALSE(ok) << c.value.dump();
    EXPECT_EQ(err, c.error);
  }
}

}  // namespace
