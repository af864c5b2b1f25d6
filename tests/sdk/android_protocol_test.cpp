/*
 * Tests the Android SDK protocol in both directions against a fake host. Outbound calls are
 * compared with the traffic the host saw: "code|payload" for messages, "name=answer" for direct
 * calls. Inbound tests bind handlers on the interface, create the receiver with InitCallback, and
 * then deliver JSON text whose type selects the handler to fire. Recorded events build up within a
 * test, so the table loops clear them before each case. The payment payload writer is tested
 * alone, without engine or host.
 */
#include <functional>

#include "sdk/from_android.h"
#include "sdk/pay_payload.h"
#include "sdk/sdk_interface_android.h"
#include "sdk/sdk_manager.h"
#include "sdk_fixture.h"

namespace {

TEST_F(SdkTest, EveryOperationSendsItsCodeAndPayloadOrMakesItsDirectCall) {
  ASSERT_NE(dynamic_cast<SDKInterfaceAndroid*>(&sdk()), nullptr);
  // These two answers differ from the defaults of false and 0, which shows that the host's value
  // is passed through.
  host->SetAnswer("getIntersFlag", true);
  host->SetAnswer("requestChannelValue", 7);
  PonaSDKInterface& s = sdk();
  // Each row pairs a call with the single line of traffic it must cause. Both custom event calls
  // use code 20 and differ only in the payload.
  struct Case {
    std::function<void()> call;
    std::string traffic;
  } cases[] = {
      {[&] { s.Login(); }, "1|"},
      {[&] { s.SwitchAccount(); }, "22|"},
      {[&] { s.Logout(); }, "23|"},
      {[&] { s.ShowBanner("top"); }, "4|top"},
      {[&] { s.HideBanner(); }, "14|"},
      {[&] { s.ShowSplash(); }, "11|"},
      {[&] { EXPECT_TRUE(s.getIntersFlag()); }, "getIntersFlag=true"},
      {[&] { s.ShowInters(); }, "3|"},
      {[&] { EXPECT_FALSE(s.getVideoFlag()); }, "getVideoFlag=false"},
      {[&] { s.ShowReward(); }, "5|"},
      {[&] { s.getBigNativeFlag(); }, "getBigNativeFlag=false"},
      {[&] { s.showBigNative(); }, "19|"},
      {[&] { s.hideBigNative(); }, "16|"},
      {[&] { s.checkBigNative(); }, "17|"},
      {[&] { s.Pay(1, "Coin1", "default", "default"); },
       R"(2|{"Price":1,"ProductId":"Coin1","ProductName":"default","ProductDesc":"default"})"},
      {[&] { s.SetPropDeliveredComplete("order-9"); }, "7|order-9"},
      {[&] { s.Gift("CODE"); }, "6|CODE"},
      {[&] { s.isSupportExit(); }, "isSupportExit=false"},
      {[&] { s.Exit(); }, "8|"},
      {[&] { s.queryGameData("http://a/b"); }, "12|http://a/b"},
      {[&] { s.setGameArchive("v2", "a_b_c"); }, "25|v2_a_b_c"},
      {[&] { s.getGameArchive("v2"); }, "26|v2"},
      {[&] { s.ClearGameArchive("v2"); }, "31|v2"},
      {[&] { s.Openforum(); }, "13|"},
      {[&] { s.OpenMoreGame(); }, "18|"},
      {[&] { s.UmCustomEvent("start"); }, "20|start"},
      {[&] { s.UmCustomEvents("k", "v"); }, "20|k v"},
      {[&] { s.UmRegisterEvent("reg"); }, "24|reg"},
      {[&] { s.getBlockedWords("words"); }, "30|words"},
      {[&] { EXPECT_EQ(s.requestChannelValue(), 7); }, "requestChannelValue=7"},
  };
  for (auto& c : cases) {
    // Leaves just this call's traffic, so a call that sent two messages would fail.
    events.clear();
    c.call();
    EXPECT_EQ(HostTraffic(), (std::vector<std::string>{c.traffic}));
  }
  // Unlike the events, the host's own list is not cleared, so it holds one entry for each of the
  // 30 rows.
  ASSERT_EQ(host->calls().size(), 30u);
  // The host is called by this exact name, so its spelling is part of the protocol.
  EXPECT_EQ(host->calls()[0].method, "ReciveMessageFromDorna");
  EXPECT_TRUE(Logs("error").empty());
}

TEST(PayPayloadTest, EscapesEverythingButPrintableAscii) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"default", R"("default")"},
      {"金币礼包", R"("\u91D1\u5E01\u793C\u5305")"},
      {"\xF0\x9F\x98\x80", R"("\uD83D\uDE00")"},
      {"a\"b\\c/d", R"("a\"b\\c/d")"},
      {"\b\t\n\f\r", R"("\b\t\n\f\r")"},
      {std::string("\x01\x1F\x7F\0", 4), R"("\u0001\u001F\u007F\u0000")"},
      {"\xC3\xA9", R"("\u00E9")"},
      {"bad\xFF", R"("bad\uFFFD")"},
  };
  for (auto& c : cases) {
    // Starts empty because AppendString adds to the end of what it is given.
    std::string out;
    PayPayload::AppendString(out, c.in);
    EXPECT_EQ(out, c.out);
  }
  // A negative price is written unchanged, and empty fields are kept instead of left out.
  EXPECT_EQ(PayPayload::Write(-5, "", "", ""), R"({"Price":-5,"ProductId":"","ProductName":"","ProductDesc":""})");
}

// A host without the method gives the same answer as one that says zero or false, so the logged
// error is the only way to tell them apart.
TEST_F(SdkTest, FailedHostCallsAreLoggedAndAnswerZero) {
  host->SetMissing("requestChannelValue");
  host->SetMissing("getVideoFlag");
  EXPECT_EQ(sdk().requestChannelValue(), 0);
  EXPECT_FALSE(sdk().getVideoFlag());
  EXPECT_EQ(Logs("error").size(), 2u);
}

// Records which slot fired and with what, as one line per firing.
struct SlotJournal {
  std::vector<std::string> lines;
  // The handlers keep a pointer to this journal, so it must stay alive and in place while messages
  // can be delivered.
  void BindAll(PonaSDKInterface& s) {
    s.OnInitSDKSuccessful = [this] { lines.push_back("InitSDKSuccessful"); };
    s.OnInitSDKFail = [this] { lines.push_back("InitSDKFail"); };
    s.OnLoginSuccess = [this] { lines.push_back("LoginSuccess"); };
    s.OnLoginFail = [this] { lines.push_back("LoginFail"); };
    s.OnLoginOut = [this] { lines.push_back("LoginOut"); };
    s.OnSwitchAccount = [this] { lines.push_back("SwitchAccount"); };
    s.OnRewardVideo = [this](const std::string& c) { lines.push_back("RewardVideo " + c); };
    s.OnRedeemResult = [this](int n, const std::string& t, const std::string& m) {
      lines.push_back("Redeem " + std::to_string(n) + " " + t + " " + m);
    };
    s.OnPayResult = [this](int c, const std::string& p, const std::string& o) {
      lines.push_back("Pay " + std::to_string(c) + " " + p + " " + o);
    };
    s.OnResourceResult = [this](const std::string& m) { lines.push_back("Resource " + m); };
    s.OnGameArchiveResult = [this](const std::string& m) { lines.push_back("Archive " + m); };
    s.OnBlockedWordsResult = [this](bool a, bool b) {
      // Spelled out so that the order of the two flags shows in the journal line.
      lines.push_back(std::string("Blocked ") + (a ? "true" : "false") + " " + (b ? "true" : "false"));
    };
  }
};

// Numbers may come as JSON numbers or as digits in a string, both for the type and for payResult.
// The messages of types 5 and 6 are JSON inside a string and are parsed a second time, while type
// 12 is handed on unparsed. Type 13 is split at underscores; spaces and case are ignored, and so
// is a third part.
TEST_F(SdkTest, InboundCodesFireTheirSlots) {
  SlotJournal j;
  j.BindAll(sdk());
  PonaSDKCallback::InitCallback();
  struct Case {
    std::string data, fired;
  } cases[] = {
      {R"({"type":0,"msg":""})", "InitSDKSuccessful"},
      {R"({"type":1,"msg":""})", "InitSDKFail"},
      {R"({"type":2,"msg":"u-1"})", "LoginSuccess"},
      {R"({"type":3,"msg":""})", "LoginFail"},
      {R"({"type":"5","msg":"{\"payResult\":\"0\",\"productId\":\"Coin1\",\"orderId\":\"o1\"}"})", "Pay 0 Coin1 o1"},
      {R"({"type":5,"msg":"{\"payResult\":1,\"productId\":\"Coin1\",\"orderId\":\"o2\"}"})", "Pay 1 Coin1 o2"},
      {R"({"type":6,"msg":"{\"propNumber\":100,\"propType\":\"golds\",\"msg\":\"success\"}"})", "Redeem 100 golds success"},
      {R"({"type":7,"msg":"1"})", "RewardVideo 1"},
      {R"({"type":7,"msg":1})", "RewardVideo 1"},
      {R"({"type":8,"msg":"http://res"})", "Resource http://res"},
      {R"({"type":9,"msg":""})", "LoginOut"},
      {R"({"type":10,"msg":""})", "SwitchAccount"},
      {R"({"type":12,"msg":"{\"gameArchive\":\"x_y\"}"})", R"(Archive {"gameArchive":"x_y"})"},
      {R"({"type":13,"msg":"TRUE_false"})", "Blocked true false"},
      {R"({"type":13,"msg":" true _ TRUE _junk"})", "Blocked true true"},
      {R"({"type":4,"msg":""})", ""},
      {R"({"type":11,"msg":""})", ""},
      {R"({"type":14,"msg":""})", ""},
      {R"({"type":-1,"msg":""})", ""},
  };
  for (auto& c : cases) {
    j.lines.clear();
    Deliver(c.data);
    // Compares the whole journal, so a code that fired a second slot would fail; an empty
    // expectation means that nothing fired.
    EXPECT_EQ(j.lines, c.fired.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.fired}) << c.data;
  }
  // The codes without a slot, 4, 11, 14 and -1, are ignored quietly and do not count as errors.
  EXPECT_TRUE(Logs("error").empty());
}

TEST_F(SdkTest, MalformedMessagesLogOneErrorFireNothingAndTheNextOneWorks) {
  SlotJournal j;
  j.BindAll(sdk());
  PonaSDKCallback::InitCallback();
  // Covers a wrong outer shape, bad types, bad inner JSON and invalid UTF-8. 4294967303 is 2^32 +
  // 7 and would turn into a valid 7 if cut to 32 bits. The propNumber "5" is refused as a string,
  // although payResult may be one.
  const char* bad[] = {
      "not json",
      "[7, \"1\"]",
      R"({"msg":"1"})",
      R"({"type":7})",
      R"({"type":7,"msg":null})",
      R"({"type":"7a","msg":"1"})",
      R"({"type":7.5,"msg":"1"})",
      R"({"type":4294967303,"msg":"1"})",
      R"({"type":null,"msg":"1"})",
      R"({"type":5,"msg":"{\"productId\":\"a\",\"orderId\":\"b\"}"})",
      R"({"type":5,"msg":"{\"payResult\":\"x\",\"productId\":\"a\",\"orderId\":\"b\"}"})",
      R"({"type":5,"msg":"{\"payResult\":0,\"orderId\":\"b\"}"})",
      R"({"type":5,"msg":"oops"})",
      R"({"type":6,"msg":"{\"propNumber\":\"5\",\"propType\":\"golds\",\"msg\":\"success\"}"})",
      R"({"type":6,"msg":"{\"propNumber\":2.5,\"propType\":\"golds\",\"msg\":\"success\"}"})",
      R"({"type":6,"msg":"{\"propNumber\":5,\"msg\":\"success\"}"})",
      R"({"type":13,"msg":"true"})",
      R"({"type":13,"msg":"true_maybe"})",
      "{\"type\":7,\"msg\":\"\xFF\"}",
  };
  for (const char* data : bad) {
    events.clear();
    j.lines.clear();
    Deliver(data);
    EXPECT_TRUE(j.lines.empty()) << data;
    // Exactly one, so a fault must not be reported again at an outer level.
    EXPECT_EQ(Logs("error").size(), 1u) << data;
    // A good message after each bad one shows that the failure left nothing behind that blocks the
    // next delivery.
    Deliver(R"({"type":7,"msg":"0"})");
    EXPECT_EQ(j.lines, (std::vector<std::string>{"RewardVideo 0"})) << data;
  }
  events.clear();
  Deliver(std::string(100, '[') + std::string(100, ']'));  // refused, not recursed into
  EXPECT_EQ(Logs("error").size(), 1u);
}

// A login handler that reads the user id still gets the previous one, and the login flag is not
// yet set. Code bound to this slot must not count on either.
TEST_F(SdkTest, LoginSuccessRunsTheHandlerBeforeStoringTheUserId) {
  PonaSDKCallback& receiver = PonaSDKCallback::InitCallback();
  SDKManager::Instance().uid = "old";
  std::string seen;
  // Captures both values at the moment of the call, which gives "old+out" here.
  sdk().OnLoginSuccess = [&] { seen = SDKManager::Instance().uid + (receiver.IsLogin ? "+in" : "+out"); };
  Deliver(R"({"type":2,"msg":"new"})");
  EXPECT_EQ(seen, "old+out");
  EXPECT_TRUE(receiver.IsLogin);
  EXPECT_EQ(SDKManager::Instance().GetUid(), "new");
  EXPECT_EQ(Logs("info"),
            (std::vector<std::string>{"Dorna LoginSuccess=================================KWBSDK===============================调用成功",
                                      "uid为new"}));
}

TEST_F(SdkTest, LoginSuccessWithoutHandlerStillStoresTheUserId) {
  PonaSDKCallback& receiver = PonaSDKCallback::InitCallback();
  Deliver(R"({"type":2,"msg":"u7"})");
  // The flag follows the handler and not the message: with no handler bound it stays false, even
  // though the user id is stored.
  EXPECT_FALSE(receiver.IsLogin);
  EXPECT_EQ(SDKManager::Instance().uid, "u7");
  EXPECT_EQ(Logs("info").back(), "uid为u7");
}

// A slot holds one function, so assigning replaces the earlier one and does not add to it.
TEST_F(SdkTest, TheLastBinderWinsAndAHandlerMayRebindItsOwnSlot) {
  PonaSDKCallback::InitCallback();
  int first = 0, second = 0, third = 0;
  sdk().OnRewardVideo = [&](const std::string&) { ++first; };
  sdk().OnRewardVideo = [&](const std::string&) {
    ++second;
    // Replaces the function that is running at that moment, so delivery must keep it alive until
    // it returns. The new one takes effect from the second message.
    sdk().OnRewardVideo = [&](const std::string&) { ++third; };
  };
  Deliver(R"({"type":7,"msg":"1"})");
  Deliver(R"({"type":7,"msg":"1"})");
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(third, 1);
}

TEST_F(SdkTest, InitCallbackFindsOrCreatesTheReceiver) {
  // The receiver is looked up by this object name, so a scene can supply its own.
  engine::GameObject* placed = engine_.CreateObject("QelReceive");
  auto* existing = placed->AddComponent<PonaSDKCallback>();
  EXPECT_EQ(&PonaSDKCallback::InitCallback(), existing);
  EXPECT_NE(placed->scene(), engine::GameObject::kPersistentScene);  // found, not marked again
  // A second call returns the same component and does not add another.
  EXPECT_EQ(&PonaSDKCallback::InitCallback(), existing);
}

TEST_F(SdkTest, InitCallbackCreatesASurvivingReceiver) {
  PonaSDKCallback& created = PonaSDKCallback::InitCallback();
  EXPECT_EQ(created.gameObject().name(), "QelReceive");
  // In the persistent scene the receiver outlasts scene changes, so host replies still find it
  // afterwards.
  EXPECT_EQ(created.gameObject().scene(), engine::GameObject::kPersistentScene);
  EXPECT_EQ(engine_.FindObjectsOfType<PonaSDKCallback>().size(), 1u);
}

// The name alone is enough for a match: the component is added to the existing object and no
// second object of that name is made.
TEST_F(SdkTest, AReceiverNamedObjectWithoutTheComponentGetsOne) {
  engine::GameObject* plain = engine_.CreateObject("QelReceive");
  PonaSDKCallback& r = PonaSDKCallback::InitCallback();
  EXPECT_EQ(&r.gameObject(), plain);
}

}  // namespace
