/*
 * Carries calls between C++ and a Java activity in both directions. Going out, Open pins the
 * activity and Call looks up and invokes one of its methods, turning Java failures into C++
 * exceptions. Coming in, the VM enters InboundNative, which converts three strings and passes them
 * to HostInbox::Send. Install joins the two: it binds the inbound method first and sets the
 * bridge's opener only if that worked.
 */
#include "engine/platform/jni_host.h"

#if GP_HAVE_JNI
#include <vector>

#include "engine/platform/host_bridge.h"
#include "engine/platform/host_inbox.h"
#include "engine/platform/utf16.h"

namespace engine {

namespace {

// A JNIEnv belongs to one thread, so it is asked for at each use and never stored. A thread the VM
// does not know yet is attached first; null means that failed, and callers must check for it.
JNIEnv* EnvFor(JavaVM* vm) {
  JNIEnv* env = nullptr;
  if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK) return env;
  if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) return nullptr;
  return env;
}

// Clears a pending Java exception and returns its text ("" when none was pending).
std::string TakeException(JNIEnv* env) {
  jthrowable ex = env->ExceptionOccurred();
  if (!ex) return "";
  // Must come before the lookups below: JNI allows hardly any calls while an exception is pending.
  env->ExceptionClear();
  std::string text = "Java exception";
  jclass cls = env->GetObjectClass(ex);
  jmethodID toString = env->GetMethodID(cls, "toString", "()Ljava/lang/String;");
  if (toString) {
    auto s = static_cast<jstring>(env->CallObjectMethod(ex, toString));
    // toString may itself throw or return null; the text then stays "Java exception", and the
    // clear below removes the second exception.
    if (!env->ExceptionCheck() && s) text = JniHost::FromJava(env, s);
    env->ExceptionClear();
    if (s) env->DeleteLocalRef(s);
  }
  env->ExceptionClear();
  env->DeleteLocalRef(cls);
  env->DeleteLocalRef(ex);
  return text;
}

// An int and a string with a Void answer give "(ILjava/lang/String;)V". The answer kind is part of
// the lookup, so a Java method with the same parameters but another return type is not found.
std::string Signature(const HostArgs& args, HostReturn ret) {
  std::string sig = "(";
  for (const HostArg& a : args) sig += std::holds_alternative<int32_t>(a) ? "I" : "Ljava/lang/String;";
  sig += ")";
  sig += ret == HostReturn::Void ? "V" : ret == HostReturn::Bool ? "Z" : "I";
  return sig;
}

void JNICALL InboundNative(JNIEnv* env, jclass, jstring object, jstring operation, jstring payload) {
  // FromJava turns null into "", so a null has to be caught here, before it looks like an empty
  // string.
  if (!object || !operation || !payload) {
    engine_host_send_message(nullptr, nullptr, nullptr);  // refused with its error line
    return;
  }
  HostInbox::Send(JniHost::FromJava(env, object), JniHost::FromJava(env, operation), JniHost::FromJava(env, payload));
}

}  // namespace

std::shared_ptr<JniHost> JniHost::Open(JavaVM* vm, const JniHostNames& names, std::string& err) {
  JNIEnv* env = vm ? EnvFor(vm) : nullptr;
  if (!env) {
    err = "no Java VM for this thread";
    return nullptr;
  }
  jclass cls = env->FindClass(names.playerClass.c_str());
  if (!cls) {
    err = "host player class " + names.playerClass + " not found: " + TakeException(env);
    return nullptr;
  }
  jfieldID field = env->GetStaticFieldID(cls, names.activityField.c_str(), names.activityType.c_str());
  if (!field) {
    err = "static field " + names.activityField + " of " + names.playerClass + " not found: " + TakeException(env);
    env->DeleteLocalRef(cls);
    return nullptr;
  }
  jobject local = env->GetStaticObjectField(cls, field);
  env->DeleteLocalRef(cls);  // the class handle goes; the activity stays
  if (!local) {
    err = "the host player has no current activity";
    return nullptr;
  }
  // A local reference is valid only on this thread and until control returns to Java. The global
  // one lets later calls use the activity from other threads.
  jobject global = env->NewGlobalRef(local);
  env->DeleteLocalRef(local);
  return std::shared_ptr<JniHost>(new JniHost(vm, global));
}

JniHost::~JniHost() {
  // The last owner may let go on another thread than the one that opened, so the env is fetched
  // anew.
  if (JNIEnv* env = EnvFor(vm_)) env->DeleteGlobalRef(activity_);
}

HostValue JniHost::Call(const std::string& method, const HostArgs& args, HostReturn ret) {
  JNIEnv* env = EnvFor(vm_);
  if (!env) throw HostCallError("no Java VM for this thread");
  // Local references made here are freed when the frame pops, whatever happens.
  if (env->PushLocalFrame(static_cast<jint>(args.size()) + 8) != 0) throw HostCallError(TakeException(env));
  // Declared only after the push succeeded, so a failed push is never matched by a pop.
  struct Frame {
    JNIEnv* env;
    ~Frame() { env->PopLocalFrame(nullptr); }
  } frame{env};

  std::string sig = Signature(args, ret);
  jclass cls = env->GetObjectClass(activity_);
  jmethodID id = env->GetMethodID(cls, method.c_str(), sig.c_str());
  if (!id) {
    // A failed lookup leaves a Java exception pending. Its text is dropped here; the call is made
    // to clear it, so that the thread can go on using JNI.
    TakeException(env);
    throw HostCallError("no such host method " + method + sig);
  }
  std::vector<jvalue> values(args.size());
  for (size_t i = 0; i < args.size(); ++i) {
    if (auto* n = std::get_if<int32_t>(&args[i]))
      values[i].i = *n;
    else if (!(values[i].l = ToJava(env, std::get<std::string>(args[i]))))
      throw HostCallError("could not pass a string to " + method + ": " + TakeException(env));
  }
  HostValue answer;
  switch (ret) {
    case HostReturn::Void: env->CallVoidMethodA(activity_, id, values.data()); break;
    case HostReturn::Bool: answer = env->CallBooleanMethodA(activity_, id, values.data()) == JNI_TRUE; break;
    case HostReturn::Int: answer = static_cast<int32_t>(env->CallIntMethodA(activity_, id, values.data())); break;
  }
  // After a Java exception the answer holds nothing meaningful, so this check comes before the
  // return.
  if (env->ExceptionCheck()) throw HostCallError("host method " + method + " threw " + TakeException(env));
  return answer;
}

bool JniHost::RegisterInbound(JNIEnv* env, const char* className, const char* methodName, std::string& err) {
  jclass cls = env->FindClass(className);
  if (!cls) {
    err = std::string("class ") + className + " not found: " + TakeException(env);
    return false;
  }
  // The Java method must be declared static: InboundNative takes a class, not an object, as its
  // second parameter.
  JNINativeMethod m{const_cast<char*>(methodName),
                    const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
                    reinterpret_cast<void*>(&InboundNative)};
  bool ok = env->RegisterNatives(cls, &m, 1) == 0;
  if (!ok) err = std::string("could not bind ") + className + "." + methodName + ": " + TakeException(env);
  env->DeleteLocalRef(cls);
  return ok;
}

bool JniHost::Install(JavaVM* vm, const JniHostNames& names, std::string& err) {
  JNIEnv* env = vm ? EnvFor(vm) : nullptr;
  if (!env) return err = "no Java VM for this thread", false;
  if (!RegisterInbound(env, names.playerClass.c_str(), names.inboundMethod.c_str(), err)) return false;
  // The lambda keeps its own copy of the names. The activity field is read when the opener runs,
  // not during Install.
  HostBridge::SetOpener([vm, names](std::string& e) { return Open(vm, names, e); });
  return true;
}

jstring JniHost::ToJava(JNIEnv* env, const std::string& utf8) {
  std::u16string u = Utf16::FromUtf8(utf8);
  // The length is passed in code units, so an embedded NUL does not cut the string.
  return env->NewString(reinterpret_cast<const jchar*>(u.data()), static_cast<jsize>(u.size()));
}

std::string JniHost::FromJava(JNIEnv* env, jstring s) {
  if (!s) return "";
  jsize n = env->GetStringLength(s);
  std::u16string u(static_cast<size_t>(n), u'\0');
  env->GetStringRegion(s, 0, n, reinterpret_cast<jchar*>(u.data()));
  return Utf16::ToUtf8(u);
}

}  // namespace engine
#endif
