#pragma once
// The JNI backend of the host bridge: the host activity is a Java object.
// Guarantees: the activity is read once, from the static field of our own host player class,
// and held as a global reference; methods are looked up by name and a signature built from
// the argument kinds (int -> I, string -> Ljava/lang/String;, answers V / Z / I). Strings
// cross as UTF-16 both ways (never modified UTF-8), so characters outside the Basic
// Multilingual Plane survive; malformed UTF-8 or a lone surrogate becomes U+FFFD. A missing
// method or a Java exception is cleared and thrown as HostCallError.
// Inbound: RegisterInbound binds a static native method
//   static native void <name>(String object, String operation, String payload)
// of a Java class to HostInbox::Send, so the host may call it from any thread.
// Assumes: the JavaVM outlives this object; calls come from threads the VM may attach.
#if GP_HAVE_JNI
#include <jni.h>

#include <memory>
#include <string>

#include "engine/platform/host_activity.h"

namespace engine {

struct JniHostNames {
  std::string playerClass = "com/grapplepunch/host/HostPlayer";  // slashes, as JNI wants
  std::string activityField = "currentActivity";
  std::string activityType = "Landroid/app/Activity;";
  std::string inboundMethod = "SendMessage";  // static native (String, String, String)
};

class JniHost : public HostActivity {
 public:
  // Null with `err` when the class, the field or the activity (a null field) is missing.
  static std::shared_ptr<JniHost> Open(JavaVM* vm, const JniHostNames& names, std::string& err);
  ~JniHost() override;

  HostValue Call(const std::string& method, const HostArgs& args, HostReturn ret) override;

  static bool RegisterInbound(JNIEnv* env, const char* className, const char* methodName, std::string& err);
  // What a device's start-up does once the VM is known: binds the player class's inbound
  // native method and makes HostBridge::Open() read the activity through this backend.
  static bool Install(JavaVM* vm, const JniHostNames& names, std::string& err);

  // UTF-8 <-> Java strings through UTF-16 code units.
  static jstring ToJava(JNIEnv* env, const std::string& utf8);
  static std::string FromJava(JNIEnv* env, jstring s);

 private:
  JniHost(JavaVM* vm, jobject activity) : vm_(vm), activity_(activity) {}
  JavaVM* vm_;
  jobject activity_;  // global reference
};

}  // namespace engine
#endif
