/*
 * Exercises the traffic between the engine and the application hosting it, in both directions.
 * Calls out go through HostBridge to a ScriptedHost, which answers from JSON and can schedule
 * replies. Messages in may be sent from other threads; HostInbox holds them until an engine is
 * attached, and that engine's next frame delivers them to an operation of a named object. Failures
 * show up as error lines in the engine's trace, so the fixture records that trace and most checks
 * read it. The last test covers the UTF-8 and UTF-16 conversion on its own.
 */
#include "engine/platform/host_bridge.h"

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/host_inbox.h"
#include "engine/platform/host_operations.h"
#include "engine/platform/host_service.h"
#include "engine/platform/scripted_host.h"
#include "engine/platform/utf16.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/log.h"
#include "engine/runtime/type_registry.h"

namespace {

// Collects what the host delivers to it, in order.
struct Receiver : engine::Component {
  void OnMessage(std::string s) { got.push_back(s); }
  // Leaves its own mark, so a message that got through to it would show in the list.
  void Skip(std::string s) { got.push_back("skipped " + s); }
  std::vector<std::string> got;
};

}  // namespace

// Both operations are registered with the engine, but only OnMessage is opened to the host below.
// The refusal test depends on Skip staying closed.
ENGINE_COMPONENT(Receiver) { t.Op("OnMessage", &Receiver::OnMessage).Op("Skip", &Receiver::Skip); }
HOST_OPERATION(Receiver, OnMessage);

namespace {

class HostBridgeTest : public ::testing::Test {
 protected:
  // The trace listener goes in before the receiver and the service, so events from their creation
  // are recorded too.
  void SetUp() override {
    // Keeps expected errors out of the test output; they still reach the trace, where Errors()
    // finds them.
    engine::Log::SetStderr(false);
    e_.trace().AddListener([this](const nlohmann::json& j) { events.push_back(j); });
    receiver = e_.CreateObject("Receiver")->AddComponent<Receiver>();
    // Asking for the service is what attaches this engine to the inbox; without it messages would
    // stay waiting.
    e_.Service<engine::HostService>();
  }
  // The events are const here, and operator[] on a const json needs the key to exist: every event
  // must carry a type, and every log event a level.
  std::vector<std::string> Errors() const {
    std::vector<std::string> out;
    for (auto& j : events)
      if (j["type"] == "log" && j["level"] == "error") out.push_back(j["message"]);
    return out;
  }
  std::vector<nlohmann::json> Of(const char* type) const {
    std::vector<nlohmann::json> out;
    for (auto& j : events)
      if (j["type"] == type) out.push_back(j);
    return out;
  }
  // Call this before using bridge, which has no host until then.
  engine::ScriptedHost& Scripted(const nlohmann::json& cfg) {
    std::string err;
    auto h = engine::ScriptedHost::FromJson(cfg, err);
    EXPECT_TRUE(h) << err;
    // The fixture and the bridge share one host, so a test can look up in host->calls() what the
    // bridge sent.
    host = std::make_shared<engine::ScriptedHost>(std::move(*h));
    bridge = engine::HostBridge(host);
    return *host;
  }

  engine::Engine e_;
  std::vector<nlohmann::json> events;
  Receiver* receiver = nullptr;
  std::shared_ptr<engine::ScriptedHost> host;
  engine::HostBridge bridge;
};

TEST_F(HostBridgeTest, FailuresAreLoggedAndQueriesAnswerZero) {
  Scripted({{"answers", {{"getVideoFlag", 7}, {"requestChannelValue", 3}}}, {"missing", {"getIntersFlag"}}});
  // A bridge without a host: calls on it must fail with a log line and a zero answer.
  engine::HostBridge none;
  // Answers are turned into int so that bool and int calls fit one table. Note the last row: a
  // method with no configured answer gives zero but is no error, unlike one listed as missing.
  struct Case {
    const char* name;
    std::function<int()> call;
    int expected;
    bool fails;
  } cases[] = {
      {"no activity", [&] { return int(none.CallBool("getIntersFlag")); }, 0, true},
      {"missing method", [&] { return int(bridge.CallBool("getIntersFlag")); }, 0, true},
      {"answer of the other type", [&] { return int(bridge.CallBool("getVideoFlag")); }, 0, true},
      {"int answer", [&] { return bridge.CallInt("requestChannelValue"); }, 3, false},
      {"unconfigured answer", [&] { return int(bridge.CallBool("isSupportExit")); }, 0, false},
  };
  for (auto& c : cases) {
    events.clear();
    EXPECT_EQ(c.call(), c.expected) << c.name;
    EXPECT_EQ(Errors().size(), c.fails ? 1u : 0u) << c.name;
    // Failed calls are traced as well, with the zero that the caller got.
    auto calls = Of("host_call");
    ASSERT_EQ(calls.size(), 1u) << c.name;
    EXPECT_EQ(calls[0]["answer"].get<int>(), c.expected) << c.name;
  }
  events.clear();
  // A call without an answer reports the failure in the same way.
  none.Call("ReciveMessage", {int32_t{1}, std::string("x")});
  EXPECT_EQ(Errors(), (std::vector<std::string>{"host call ReciveMessage failed: no host activity"}));
}

TEST_F(HostBridgeTest, MessagesAreTracedAndScriptedRepliesArriveAfterTheirDelay) {
  // "late" is listed before "soon" to show that the delay decides the order, not the list. The
  // reply for code 6 must never arrive, as only 5 is sent.
  Scripted({{"replies",
             {{{"on", 5}, {"after", 0.5}, {"object", "Receiver"}, {"operation", "OnMessage"}, {"payload", "late"}},
              {{"on", 5}, {"object", "Receiver"}, {"operation", "OnMessage"}, {"payload", "soon"}},
              {{"on", 6}, {"object", "Receiver"}, {"operation", "OnMessage"}, {"payload", "other"}}}}});
  // The first argument is the code that replies are matched on, the second the payload.
  bridge.Call("Send", {int32_t{5}, std::string("payload")});
  auto out = Of("host_out");
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0]["code"], 5);
  EXPECT_EQ(out[0]["payload"], "payload");
  ASSERT_EQ(host->calls().size(), 1u);

  e_.RunFrames(1, 0.1f);  // the reply without delay is sent at the end of this frame...
  EXPECT_TRUE(receiver->got.empty());
  e_.RunFrames(1, 0.1f);  // ...and delivered at the start of the next
  EXPECT_EQ(receiver->got, (std::vector<std::string>{"soon"}));
  // Two frames have run; four more bring the total to 0.6 s. That passes the 0.5 s delay and
  // leaves a frame for the delivery.
  e_.RunFrames(4, 0.1f);
  EXPECT_EQ(receiver->got, (std::vector<std::string>{"soon", "late"}));
  auto in = Of("host_in");
  ASSERT_EQ(in.size(), 2u);
  EXPECT_EQ(in[1]["payload"], "late");
}

TEST_F(HostBridgeTest, ScriptedHostConfigurationErrorsNameTheKey) {
  // In nlohmann's braces a list of pairs that start with a string becomes an object, and other
  // lists become arrays; one pair of braces more or less changes what a row tests.
  struct Case {
    nlohmann::json cfg;
    const char* error;
  } cases[] = {
      {nlohmann::json::array(), "scripted host: expected an object"},
      {{{"answer", {}}}, "scripted host: unknown key \"answer\""},
      {{{"answers", {{"getVideoFlag", "yes"}}}}, "scripted host answers.getVideoFlag: expected true, false or a 32-bit integer"},
      {{{"answers", {{"requestChannelValue", 5000000000LL}}}}, "scripted host answers.requestChannelValue: expected true, false or a 32-bit integer"},
      {{{"missing", "getVideoFlag"}}, "scripted host missing: expected a list of method names"},
      {{{"replies", {{{"on", "5"}}}}}, "scripted host replies[0].on: expected a 32-bit integer message code"},
      {{{"replies", {{{"on", 5}, {"after", -1}}}}}, "scripted host replies[0].after: expected seconds (a number, 0 or more)"},
      {{{"replies", {{{"on", 5}, {"object", "R"}, {"operation", "Op"}}}}}, "scripted host replies[0].payload: expected a string"},
      {{{"replies", {{{"on", 5}, {"delay", 1}}}}}, "scripted host replies[0]: unknown key \"delay\""},
  };
  for (auto& c : cases) {
    std::string err;
    EXPECT_FALSE(engine::ScriptedHost::FromJson(c.cfg, err)) << c.cfg.dump();
    // The whole text is compared, so the path to the key, with the index of the reply, is part of
    // what is promised.
    EXPECT_EQ(err, c.error);
  }
}

TEST_F(HostBridgeTest, InboxKeepsTheOrderOfEachSenderAndHoldsMessagesUntilAnEngineAttaches) {
  // Detached by hand, to get a time in which no engine takes messages.
  engine::HostInbox::Detach(&e_);
  engine::HostInbox::Send("Receiver", "OnMessage", "early");
  EXPECT_EQ(engine::HostInbox::waiting(), 1u);
  engine::HostInbox::Attach(&e_);
  // Attaching takes the waiting message over at once, though it is delivered only in the frame run
  // below.
  EXPECT_EQ(engine::HostInbox::waiting(), 0u);

  constexpr int kThreads = 4, kEach = 200;
  std::vector<std::thread> senders;
  for (int t = 0; t < kThreads; ++t)
    senders.emplace_back([t] {
      // The payload is "sender:index", which the loop below takes apart again.
      for (int i = 0; i < kEach; ++i) engine::HostInbox::Send("Receiver", "OnMessage", std::to_string(t) + ":" + std::to_string(i));
    });
  // Joined before the next send, so that "from C" is sure to be the last message.
  for (auto& s : senders) s.join();
  engine_host_send_message("Receiver", "OnMessage", "from C");
  // Refused on the host's thread, logged on the engine's: the line reaches the engine's trace.
  std::thread([] { engine_host_send_message(nullptr, "OnMessage", "x"); }).join();
  e_.RunFrames(1);

  // 4 senders with 200 messages each, plus "early" and "from C": 802, all delivered in a single
  // frame.
  ASSERT_EQ(receiver->got.size(), 2u + kThreads * kEach);
  EXPECT_EQ(receiver->got.front(), "early");
  EXPECT_EQ(receiver->got.back(), "from C");
  std::vector<int> last(kThreads, -1);
  // Leaves out the first and last message, which have no colon and no numbers to parse.
  for (size_t k = 1; k + 1 < receiver->got.size(); ++k) {
    const std::string& s = receiver->got[k];
    int t = std::stoi(s.substr(0, s.find(':'))), i = std::stoi(s.substr(s.find(':') + 1));
    // How the senders interleave is left open. Within one sender each index must follow the one
    // before, starting from -1 + 1 = 0, so a lost, doubled or swapped message fails here.
    EXPECT_EQ(i, last[t] + 1) << s;
    last[t] = i;
  }
  EXPECT_EQ(Errors(), (std::vector<std::string>{"host message refused: missing object, operation or payload"}));
}

// A message that cannot be delivered costs one error line and must not hold up those behind it in
// the same frame.
TEST_F(HostBridgeTest, UnknownObjectOrOperationIsLoggedAndTheNextMessageArrives) {
  engine::HostInbox::Send("Nobody", "OnMessage", "a");
  engine::HostInbox::Send("Receiver", "NoSuchOp", "b");
  engine::HostInbox::Send("Receiver", "OnMessage", "c");
  e_.RunFrames(1);
  EXPECT_EQ(receiver->got, (std::vector<std::string>{"c"}));
  EXPECT_EQ(Errors().size(), 2u);
}

TEST_F(HostBridgeTest, OperationsNotOpenToTheHostAndOversizedMessagesAreRefusedWithOneLine) {
  struct Case {
    std::string object, operation;
    // The second row is one byte over: 1 << 20 is 1048576, and the error names 1048577.
    size_t payloadBytes;
    std::string error;  // the start of the one error line
  } cases[] = {
      {"Receiver", "Skip", 1, "message Receiver.Skip refused: 'Skip' of 'Receiver' is not an operation the host may call"},
      {"Receiver", "OnMessage", (size_t{1} << 20) + 1, "host message Receiver.OnMessage refused: payload of 1048577 bytes"},
      {std::string(300, 'R'), "OnMessage", 1, "host message refused: object or operation name longer than 256 bytes"},
  };
  for (const Case& c : cases) {
    events.clear();
    engine::HostInbox::Send(c.object, c.operation, std::string(c.payloadBytes, 'x'));
    e_.RunFrames(1);
    EXPECT_TRUE(receiver->got.empty()) << c.operation;
    // Stops the test on failure, since the next line reads the first error.
    ASSERT_EQ(Errors().size(), 1u) << c.operation;
    EXPECT_EQ(Errors()[0].substr(0, c.error.size()), c.error);
  }
}

// A host thread may still be sending while the engine goes away: nothing it sends may land in
// a queue that is already freed (the address and thread sanitizers watch this one).
TEST(HostInboxTeardown, EnginesComeAndGoWhileFourHostThreadsSend) {
  engine::Log::SetStderr(false);
  constexpr int kThreads = 4, kEach = 20000;
  // Counts the senders that have finished; atomic, as four threads raise it while the main thread
  // reads it.
  std::atomic<int> done{0};
  std::vector<std::thread> senders;
  for (int t = 0; t < kThreads; ++t)
    senders.emplace_back([&] {
      for (int i = 0; i < kEach; ++i) engine::HostInbox::Send("Receiver", "OnMessage", "x");
      ++done;
    });
  // Engines attach, take a frame's worth of messages and go away while the senders keep on.
  int rounds = 0;
  // Goes on until all senders are done and at least 200 engines have come and gone, so neither
  // fast senders nor fast engines cut the overlap short.
  while (done < kThreads || rounds < 200) {
    // Destroyed at the end of each pass while senders may be in the middle of a Send.
    engine::Engine e;
    e.CreateObject("Receiver")->AddComponent<Receiver>();
    e.Service<engine::HostService>();
    e.RunFrames(1);
    ++rounds;
  }
  // With the senders gone nothing new can arrive, which makes the count of zero below dependable.
  for (auto& s : senders) s.join();
  // What arrived with no engine attached waits for the next one.
  engine::Engine last;
  last.Service<engine::HostService>();
  EXPECT_EQ(engine::HostInbox::waiting(), 0u);
  // This engine has no Receiver, so whatever it took over is addressed to nobody, and the frame
  // must get through that too.
  last.RunFrames(1);
}

TEST(Utf16Test, ConvertsBothWaysAndReplacesMalformedInput) {
  // Malformed input becomes U+FFFD, not always one per byte: a truncated sequence or an encoded
  // surrogate gives one for the whole, an overlong pair one for each byte. The last row passes
  // explicit lengths, because a plain literal would end at its zero byte.
  struct Case {
    std::string utf8;
    std::u16string utf16;
    std::string back;  // what comes back to UTF-8
  } cases[] = {
      {"Coin1", u"Coin1", "Coin1"},
      {"金币", u"\u91D1\u5E01", "金币"},
      {"\xF0\x9F\x98\x80", u"\xD83D\xDE00", "\xF0\x9F\x98\x80"},  // outside the BMP: two units
      {"a\xFF" "b", u"a\xFFFD" "b", "a\xEF\xBF\xBD" "b"},          // stray byte
      {"\xE4\xB8", u"\xFFFD", "\xEF\xBF\xBD"},                      // truncated sequence
      {"\xED\xA0\x80", u"\xFFFD", "\xEF\xBF\xBD"},                  // encoded surrogate
      {"\xC0\xAF", u"\xFFFD\xFFFD", "\xEF\xBF\xBD\xEF\xBF\xBD"},    // overlong
      {std::string("a\0b", 3), std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
  };
  for (auto& c : cases) {
    EXPECT_EQ(engine::Utf16::FromUtf8(c.utf8), c.utf16);
    EXPECT_EQ(engine::Utf16::ToUtf8(engine::Utf16::FromUtf8(c.utf8)), c.back);
  }
  // The unit after D800 is no low surrogate, so D800 alone is replaced and the "y" is kept.
  EXPECT_EQ(engine::Utf16::ToUtf8(u"x\xD800y"), "x\xEF\xBF\xBDy");  // lone surrogate from the host
}

}  // namespace
