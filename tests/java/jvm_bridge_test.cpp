// The Android protocol across a real JVM: a Java host activity on the far side of the JNI
// backend. One JVM per process, shared by every test here.
#include <jni.h>

#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/global_object_manager.h"
#include "engine/platform/host_bridge.h"
#include "engine/platform/jni_host.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/log.h"
#include "sdk/pona_sdk_callback.h"
#include "sdk/pona_sdk_interface.h"
#include "sdk/sdk_interface_android.h"
#include "sdk/sdk_manager.h"

namespace {

constexpr const char* kHost = "com/grapplepunch/host/TestHostActivity";

// The static initialiser runs once, on the first call. A failure is remembered as null as well, so
// every later test stops at the null check in SetUp instead of trying again.
JavaVM* Vm() {
  static JavaVM* vm = [] {
    // The option array points into this string, so it has to live until the JVM has been created.
    std::string cp = std::string("-Djava.class.path=") + GP_JAVA_CLASSES;
    // The second option makes the JVM check the arguments and state of JNI calls as the tests run.
    // The casts are needed because the option field is a plain char pointer.
    JavaVMOption options[] = {{const_cast<char*>(cp.c_str()), nullptr}, {const_cast<char*>("-Xcheck:jni"), nullptr}};
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = 2;
    args.options = options;
    JavaVM* created = nullptr;
    JNIEnv* env = nullptr;
    if (JNI_CreateJavaVM(&created, reinterpret_cast<void**>(&env), &args) != JNI_OK) return static_cast<JavaVM*>(nullptr);
    std::string err;
    if (!engine::JniHost::Install(created, {}, err)) {
      ADD_FAILURE() << err;
      return static_cast<JavaVM*>(nullptr);
    }
    return created;
  }();
  return vm;
}

// GetEnv works only on a thread attached to the JVM. The thread that created it is attached, so
// the helpers below belong on the main thread, and only after Vm() has returned non-null.
JNIEnv* Env() {
  JNIEnv* env = nullptr;
  Vm()->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_8);
  return env;
}

// Fails the test on a pending Java exception (and clears it).
void Check(JNIEnv* env, const char* what) {
  // Most JNI calls are illegal while an exception is pending, so it is printed and cleared before
  // the test goes on.
  if (!env->ExceptionCheck()) return;
  env->ExceptionDescribe();
  env->ExceptionClear();
  ADD_FAILURE() << what << " threw";
}

// For static methods without arguments or result. The class reference is deleted by hand here and
// in the other helpers: with no Java caller to return to, local references would pile up until the
// thread detaches.
void CallStatic(const char* method) {
  JNIEnv* env = Env();
  jclass cls = env->FindClass(kHost);
  env->CallStaticVoidMethod(cls, env->GetStaticMethodID(cls, method, "()V"));
  Check(env, method);
  env->DeleteLocalRef(cls);
}

void SetStatic(const char* field, bool value) {
  JNIEnv* env = Env();
  jclass cls = env->FindClass(kHost);
  env->SetStaticBooleanField(cls, env->GetStaticFieldID(cls, field, "Z"), value);
  env->DeleteLocalRef(cls);
}

void SetChannel(int value) {
  JNIEnv* env = Env();
  jclass cls = env->FindClass(kHost);
  env->SetStaticIntField(cls, env->GetStaticFieldID(cls, "channel", "I"), value);
  env->DeleteLocalRef(cls);
}

// Takes UTF-16 and passes the length in units, so a character outside the BMP counts as two.
// NewString also avoids the modified UTF-8 that NewStringUTF expects.
void SetVideoReply(const std::u16string& text) {
  JNIEnv* env = Env();
  jclass cls = env->FindClass(kHost);
  jstring s = env->NewString(reinterpret_cast<const jchar*>(text.data()), static_cast<jsize>(text.size()));
  env->SetStaticObjectField(cls, env->GetStaticFieldID(cls, "videoReply", "Ljava/lang/String;"), s);
  env->DeleteLocalRef(s);
  env->DeleteLocalRef(cls);
}

// Returns the recorded calls in order, each as "code|payload". Tests compare the whole list, so an
// extra or repeated call fails them too.
std::vector<std::string> DrainCalls() {
  JNIEnv* env = Env();
  jclass cls = env->FindClass(kHost);
  auto arr = static_cast<jobjectArray>(
      env->CallStaticObjectMethod(cls, env->GetStaticMethodID(cls, "drainCalls", "()[Ljava/lang/String;")));
  Check(env, "drainCalls");
  std::vector<std::string> out;
  for (jsize i = 0; i < env->GetArrayLength(arr); ++i) {
    auto s = static_cast<jstring>(env->GetObjectArrayElement(arr, i));
    Check(env, "drainCalls element");
    out.push_back(engine::JniHost::FromJava(env, s));
    // Released inside the loop so the number of live references does not grow with the list.
    env->DeleteLocalRef(s);
  }
  env->DeleteLocalRef(arr);
  env->DeleteLocalRef(cls);
  return out;
}

// The units come back as hex text in plain ASCII, so this check does not depend on how FromJava
// converts other characters.
std::string LastPayloadUnits() {
  JNIEnv* env = Env();
  jclass cls = env->FindClass(kHost);
  auto s = static_cast<jstring>(
      env->CallStaticObjectMethod(cls, env->GetStaticMethodID(cls, "lastPayloadUnits", "()Ljava/lang/String;")));
  Check(env, "lastPayloadUnits");
  std::string out = engine::JniHost::FromJava(env, s);
  env->DeleteLocalRef(s);
  env->DeleteLocalRef(cls);
  return out;
}

class JvmBridgeTest : public ::testing::Test {
 protected:
  // The Android platform is what makes the ByPlatform choice pick the JNI-backed interface.
  static engine::EngineConfig Config() {
    engine::EngineConfig c;
    c.platform = engine::Platform::Android;
    c.loadProjectSettings = false;
    return c;
  }
  void SetUp() override {
    // Comes first because every helper goes through Env(), which uses the JVM pointer unchecked.
    ASSERT_NE(Vm(), nullptr) << "no JVM";
    engine::Log::SetStderr(false);
    GlobalObjectManager::Release();
    std::string err;
    ASSERT_TRUE(engine::JniHost::Install(Vm(), {}, err)) << err;  // other tests may have replaced the opener
    CallStatic("install");
    // The host's answers are static fields in a JVM shared by all tests, so each one is set again
    // here.
    SetStatic("videoFlag", true);
    SetStatic("intersFlag", false);
    SetStatic("bigNativeFlag", true);
    SetStatic("supportExit", true);
    SetChannel(42);
    SetVideoReply(u"{\"type\":7,\"msg\":\"1\"}");
    // Discards calls left over from an earlier test.
    DrainCalls();
    PonaSDKInterface::Choose(SdkChoice::ByPlatform);  // opens the activity installed above
    e_.trace().AddListener([this](const nlohmann::json& j) {
      if (j["type"] == "log" && j["level"] == "error") errors.push_back(j["message"]);
    });
  }
  // A test may have chosen an implementation explicitly; this puts the platform's own choice back.
  void TearDown() override { PonaSDKInterface::Choose(SdkChoice::ByPlatform); }

  engine::Engine e_{Config()};
  std::vector<std::string> errors;
};

TEST_F(JvmBridgeTest, MessagesArriveByteForByte) {
  PonaSDKInterface& sdk = PonaSDKInterface::Instance();
  ASSERT_NE(dynamic_cast<SDKInterfaceAndroid*>(&sdk), nullptr);
  sdk.Pay(1, "Coin1", "default", "default");
  sdk.Pay(6, "Gem", "金币", "x");
  sdk.Pay(2, "E", "\xF0\x9F\x98\x80", "");
  sdk.UmCustomEvents("k", "v");
  // Joined with an underscore, while the event call above uses a space; underscores inside the
  // value are left alone.
  sdk.setGameArchive("v3", "lvl_12_done");
  EXPECT_EQ(DrainCalls(), (std::vector<std::string>{
                              R"(2|{"Price":1,"ProductId":"Coin1","ProductName":"default","ProductDesc":"default"})",
                              R"(2|{"Price":6,"ProductId":"Gem","ProductName":"\u91D1\u5E01","ProductDesc":"x"})",
                              R"(2|{"Price":2,"ProductId":"E","ProductName":"\uD83D\uDE00","ProductDesc":""})",
                              "20|k v",
                              "25|v3_lvl_12_done",
                          }));
  EXPECT_TRUE(errors.empty());
}

TEST_F(JvmBridgeTest, StringsCrossAsUtf16) {
  PonaSDKInterface::Instance().ShowBanner("金\xF0\x9F\x98\x80");
  // Banner text is sent unescaped. U+1F600 less 0x10000 is 0xF600, whose upper bits give D83D and
  // lower ten bits DE00.
  EXPECT_EQ(LastPayloadUnits(), "91D1 D83D DE00");
  EXPECT_EQ(DrainCalls(), (std::vector<std::string>{"4|金\xF0\x9F\x98\x80"}));
}

TEST_F(JvmBridgeTest, DirectCallsAnswerAsTheHostSays) {
  PonaSDKInterface& sdk = PonaSDKInterface::Instance();
  EXPECT_TRUE(sdk.getVideoFlag());
  // The one flag set to false, so an interface that always answered true would fail.
  EXPECT_FALSE(sdk.getIntersFlag());
  EXPECT_TRUE(sdk.getBigNativeFlag());
  EXPECT_TRUE(sdk.isSupportExit());
  EXPECT_EQ(sdk.requestChannelValue(), 42);
  EXPECT_TRUE(errors.empty());
}

TEST_F(JvmBridgeTest, MissingMethodsAndHostExceptionsAreLoggedAndSwallowed) {
  PonaSDKInterface::Instance().Exit();  // the host throws on code 8
  // An assertion, because the next line reads the first element.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("exit refused"), std::string::npos) << errors[0];

  CallStatic("installBare");  // an activity without the SDK's methods
  PonaSDKInterface::Choose(SdkChoice::Android);
  PonaSDKInterface& sdk = PonaSDKInterface::Instance();
  // Leaves only the errors of the three calls below, one for each method the activity lacks.
  errors.clear();
  // A failed lookup is answered with false, or zero for the channel, and the caller sees no
  // exception.
  EXPECT_FALSE(sdk.getVideoFlag());
  EXPECT_EQ(sdk.requestChannelValue(), 0);
  sdk.Login();
  EXPECT_EQ(errors.size(), 3u);
  EXPECT_NE(errors[0].find("getVideoFlag"), std::string::npos) << errors[0];
}

TEST_F(JvmBridgeTest, VideoResultFromAHostThreadReachesTheHandlerOnTheMainThread) {
  std::thread::id main = std::this_thread::get_id(), seenOn;
  std::vector<std::string> codes;
  PonaSDKInterface::Instance().OnRewardVideo = [&](const std::string& code) {
    codes.push_back(code);
    seenOn = std::this_thread::get_id();
  };
  SDKManager::Instance().ShowReward();
  // Waits for the host's reply thread. Without it the empty check below could pass just because
  // the reply had not come yet.
  CallStatic("joinReplies");
  EXPECT_TRUE(codes.empty());  // nothing runs off the main thread
  // One frame is enough to hand the queued reply to the handler.
  e_.RunFrames(1);
  EXPECT_EQ(codes, (std::vector<std::string>{"1"}));
  EXPECT_EQ(seenOn, main);

  SetVideoReply(u"{\"type\":7,\"msg\":\"\xD83D\xDE00\"}");  // outside the BMP, from Java
  SDKManager::Instance().ShowReward();
  CallStatic("joinReplies");
  e_.RunFrames(1);
  EXPECT_EQ(codes.back(), "\xF0\x9F\x98\x80");
  EXPECT_TRUE(errors.empty());
}

}  // namespace
