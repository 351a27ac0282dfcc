/*
 * Carries calls from the game into Java and text from Java back. A call names its target by a
 * number that stands for a JNI global reference; live_ records what each number is, under lock_,
 * and Invoke looks the target up there, builds the signature, calls the method and reads the
 * result. The public Call methods are thin shells over Invoke that turn a failure into a neutral
 * value. In the other direction NativeBroadcast queues its text in HostMessages. FindClass comes
 * first, since an object is reached through CallStaticObject on a class it returned.
 */
#include "platform/device/jni_bridge.h"

#include <algorithm>
#include <variant>
#include <vector>

#include "platform/base/log.h"
#include "platform/device/host_messages.h"
#include "platform/device/utf16.h"

#if defined(__ANDROID__)
#include <SDL.h>
#endif

namespace netcord {

namespace {

constexpr jint kJniVersion = JNI_VERSION_1_6;

// The number handed to callers holds the bits of the global reference itself, so null and 0 turn
// into each other.
jobject AsObject(BridgeRef ref) { return reinterpret_cast<jobject>(static_cast<uintptr_t>(ref)); }
BridgeRef AsRef(jobject object) { return static_cast<BridgeRef>(reinterpret_cast<uintptr_t>(object)); }

// A Java string as UTF-8; "" for null. On failure (out of memory) an exception is pending.
std::string ReadString(JNIEnv* env, jstring text) {
  if (text == nullptr) return {};
  const jsize length = env->GetStringLength(text);
  const jchar* chars = env->GetStringChars(text, nullptr);
  if (chars == nullptr) return {};
  // The characters carry no promised terminator, so the length goes along. The conversion starts
  // from UTF-16 because JNI's own UTF calls use modified UTF-8, which encodes characters past
  // U+FFFF differently.
  std::string out = Utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(chars), static_cast<size_t>(length)));
  env->ReleaseStringChars(text, chars);
  return out;
}

// A new local Java string; null (with an exception pending) when the VM is out of memory.
jstring MakeString(JNIEnv* env, std::string_view text) {
  const std::u16string units = Utf8ToUtf16(text);
  return env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
}

// Clears the pending exception and logs it with what was being done. Call inside a local frame.
void ReportPending(JNIEnv* env, std::string_view what) {
  jthrowable thrown = env->ExceptionOccurred();
  // Cleared before anything else: with an exception pending, GetMethodID and CallObjectMethod
  // below may not be called.
  env->ExceptionClear();
  std::string description = "no Java exception";
  if (thrown != nullptr) {
    description = "an exception without description";
    jclass type = env->GetObjectClass(thrown);
    jmethodID toString = env->GetMethodID(type, "toString", "()Ljava/lang/String;");
    if (toString != nullptr) {
      auto text = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
      if (!env->ExceptionCheck() && text != nullptr) description = ReadString(env, text);
    }
    // toString itself may have thrown; that is not the caller's business either.
    env->ExceptionClear();
  }
  Log::Error("Android bridge: {} failed: {}", what, description);
}

// A native thread attached by the bridge is detached when it ends.
struct ThreadDetacher {
  // Stays null on a thread the bridge did not attach, so a Java thread is never detached from
  // under the VM.
  JavaVM* vm = nullptr;
  ~ThreadDetacher() {
    if (vm != nullptr) vm->DetachCurrentThread();
  }
};

// Android's jni.h declares the first parameter as JNIEnv**, the desktop JDK's as void**, hence the
// two forms.
jint AttachThread(JavaVM* vm, JNIEnv** env) {
#if defined(__ANDROID__)
  return vm->AttachCurrentThread(env, nullptr);
#else
  return vm->AttachCurrentThread(reinterpret_cast<void**>(env), nullptr);
#endif
}

// The native side of TqNotificationCenter.Broadcast(String), on whatever Java thread calls it.
// It only reads the text and queues it; no C++ exception may reach the VM.
void JNICALL NativeBroadcast(JNIEnv* env, jclass, jstring message) {
  try {
    if (message == nullptr) {
      Log::Warning("Android bridge: Broadcast(null) ignored");
      return;
    }
    std::string text = ReadString(env, message);
    if (env->ExceptionCheck()) return;  // out of memory: the Java caller gets the exception
    HostMessages::Post(std::move(text));
  } catch (...) {
    // Out of memory on the C++ side: the message is lost, the host thread goes on.
  }
}

// "com.x.Y" becomes "com/x/Y", the form that both JNI FindClass and a signature need.
std::string JniName(std::string_view className) {
  std::string name(className);
  std::replace(name.begin(), name.end(), '.', '/');
  return name;
}

}  // namespace

JniBridge::JniBridge(JavaVM* vm) : vm_(vm) {
  // Without an environment the binding is skipped and the bridge is still made.
  if (JNIEnv* env = Env()) BindNotificationEntry(env);
}

JniBridge::~JniBridge() {
  JNIEnv* env = Env();
  std::lock_guard<std::mutex> guard(lock_);
  if (env != nullptr) {
    for (const auto& [ref, held] : live_) env->DeleteGlobalRef(AsObject(ref));
  }
  live_.clear();
}

bool JniBridge::BindNotificationEntry(JNIEnv* env) {
  // Four references cover the worst case: the class, plus the exception, its class and its text
  // inside ReportPending.
  if (env->PushLocalFrame(4) != JNI_OK) {
    ReportPending(env, "binding Broadcast");
    return false;
  }
  bool bound = false;
  jclass cls = env->FindClass(JniName(kNotificationClass).c_str());
  if (cls == nullptr) {
    // A missing class is only a warning: calls into other classes work without it, so the
    // exception is dropped instead of reported as an error.
    env->ExceptionClear();
    Log::Warning("Android bridge: no class {}; completed ratings and likes cannot arrive", kNotificationClass);
  } else {
    const JNINativeMethod methods[] = {{const_cast<char*>("Broadcast"), const_cast<char*>("(Ljava/lang/String;)V"),
                                        reinterpret_cast<void*>(&NativeBroadcast)}};
    // Fails with an exception pending when the class has no native method of this name and
    // signature; ReportPending then clears it.
    if (env->RegisterNatives(cls, methods, 1) == JNI_OK && !env->ExceptionCheck()) {
      bound = true;
    } else {
      ReportPending(env, std::string("binding native Broadcast(String) of ") + std::string(kNotificationClass));
    }
  }
  env->PopLocalFrame(nullptr);
  return bound;
}

JNIEnv* JniBridge::Env() {
  JNIEnv* env = nullptr;
  // A thread the VM already knows, such as a Java thread or one attached earlier, gets its
  // environment here and needs no detaching by the bridge.
  const jint state = vm_->GetEnv(reinterpret_cast<void**>(&env), kJniVersion);
  if (state == JNI_OK) return env;
  if (state != JNI_EDETACHED || AttachThread(vm_, &env) != JNI_OK) {
    Log::Error("Android bridge: this thread cannot reach the Java VM");
    return nullptr;
  }
  // One per thread, made when the thread is first attached; its destructor runs as the thread ends
  // and detaches it.
  thread_local ThreadDetacher detacher;
  detacher.vm = vm_;
  return env;
}

// Turns a local reference into a global one and records it, because the local one dies with the
// caller's frame. Gives 0, with the exception cleared, when the VM cannot make it. It takes lock_,
// which is not recursive, so the caller must not hold it.
BridgeRef JniBridge::Hold(JNIEnv* env, jobject local, Held held) {
  jobject global = env->NewGlobalRef(local);
  if (global == nullptr) {
    ReportPending(env, "keeping " + held.description);
    return 0;
  }
  std::lock_guard<std::mutex> guard(lock_);
  live_[AsRef(global)] = std::move(held);
  return AsRef(global);
}

size_t JniBridge::LiveReferences() const {
  std::lock_guard<std::mutex> guard(lock_);
  return live_.size();
}

BridgeRef JniBridge::FindClass(std::string_view className) {
  // A dotted name only: slashes, array and descriptor forms are not names of the host's classes.
  if (className.empty() || className.find_first_of("/;[") != std::string_view::npos) {
    Log::Error("Android bridge: '{}' is not a class name", className);
    return 0;
  }
  JNIEnv* env = Env();
  if (env == nullptr) return 0;
  if (env->PushLocalFrame(4) != JNI_OK) {
    ReportPending(env, "looking up a class");
    return 0;
  }
  // Both spellings are kept: the dotted one for log lines, the slashed one for the signature of a
  // factory that returns its own class.
  const std::string jniName = JniName(className);
  BridgeRef ref = 0;
  jclass cls = env->FindClass(jniName.c_str());
  if (cls == nullptr || env->ExceptionCheck()) {
    ReportPending(env, "class " + std::string(className));
  } else {
    ref = Hold(env, cls, {std::string(className), jniName, true});
  }
  // Frees the local class reference; the global one in ref is unaffected.
  env->PopLocalFrame(nullptr);
  return ref;
}

// Callers pass a text pointer only with Returns::String, and Returns::Object only with a class
// target: that branch uses the target's className, which is empty for objects.
bool JniBridge::Invoke(BridgeRef target, bool isStatic, std::string_view method, const BridgeArgs& args,
                       Returns returns, jvalue& result, std::string* text) {
  Held held;
  {
    std::lock_guard<std::mutex> guard(lock_);
    auto it = live_.find(target);
    // An unknown or already released number, or a class used as an object and the reverse, stops
    // here before JNI sees the handle.
    if (it == live_.end() || it->second.isClass != isStatic) {
      Log::Error("Android bridge: {} called on {} {} the bridge does not hold", method, isStatic ? "a class" : "an object",
                 target);
      return false;
    }
    // Copied so that the lock is free while Java runs: Hold takes it again below, and the Java
    // method may itself take long or lead to another bridge call.
    held = it->second;
  }
  JNIEnv* env = Env();
  if (env == nullptr) return false;
  // At most one string per argument, then the class, the result and the three references of
  // ReportPending; eight leaves some to spare.
  if (env->PushLocalFrame(static_cast<jint>(args.size()) + 8) != JNI_OK) {
    ReportPending(env, "making room for a call");
    return false;
  }

  // Arguments and signature are built side by side, so each value matches its letter. A text, a
  // flag and a number with a Bool result give "(Ljava/lang/String;ZJ)Z". Java must declare exactly
  // these types: a method taking int is not found, since numbers go as long.
  std::string signature = "(";
  std::vector<jvalue> values(args.size());
  bool argumentsMade = true;
  for (size_t i = 0; i < args.size(); ++i) {
    if (const auto* s = std::get_if<std::string>(&args[i])) {
      values[i].l = MakeString(env, *s);
      argumentsMade = argumentsMade && values[i].l != nullptr;
      signature += "Ljava/lang/String;";
    } else if (const auto* flag = std::get_if<bool>(&args[i])) {
      values[i].z = *flag ? JNI_TRUE : JNI_FALSE;
      signature += 'Z';
    } else {
      values[i].j = static_cast<jlong>(std::get<int64_t>(args[i]));
      signature += 'J';
    }
  }
  signature += ')';
  switch (returns) {
    case Returns::Void: signature += 'V'; break;
    case Returns::Bool: signature += 'Z'; break;
    case Returns::String: signature += "Ljava/lang/String;"; break;
    case Returns::Long: signature += 'J'; break;
    // For a class held as "com/x/Y" this adds "Lcom/x/Y;", a factory returning its own type.
    case Returns::Object: signature += "L" + held.className + ";"; break;
  }

  const std::string name(method);
  const std::string where = held.description + "." + name + signature;
  bool returned = false;
  // A string that could not be made leaves an exception pending, which must be cleared before any
  // method lookup.
  if (!argumentsMade) {
    ReportPending(env, where);
  } else {
    jobject self = AsObject(target);
    jclass cls = isStatic ? static_cast<jclass>(self) : env->GetObjectClass(self);
    jmethodID id = isStatic ? env->GetStaticMethodID(cls, name.c_str(), signature.c_str())
                            : env->GetMethodID(cls, name.c_str(), signature.c_str());
    if (id == nullptr && returns == Returns::Object) {
      // A factory may also be declared to return a plain Object.
      env->ExceptionClear();
      // Keeps everything up to the closing bracket and swaps the result type: "(J)Lcom/x/Y;"
      // becomes "(J)Ljava/lang/Object;".
      const std::string plain = signature.substr(0, signature.find(')') + 1) + "Ljava/lang/Object;";
      id = env->GetStaticMethodID(cls, name.c_str(), plain.c_str());
    }
    if (id == nullptr) {
      ReportPending(env, where);
    } else {
      jobject object = nullptr;
      switch (returns) {
        case Returns::Void:
          env->CallVoidMethodA(self, id, values.data());
          break;
        case Returns::Bool:
          result.z = env->CallBooleanMethodA(self, id, values.data());
          break;
        case Returns::Long:
          result.j = env->CallLongMethodA(self, id, values.data());
          break;
        case Returns::String:
          object = env->CallObjectMethodA(self, id, values.data());
          // Reading the text can also run out of memory; the check after the switch then makes the
          // whole call a failure.
          if (!env->ExceptionCheck()) *text = ReadString(env, static_cast<jstring>(object));
          break;
        case Returns::Object:
          object = env->CallStaticObjectMethodA(cls, id, values.data());
          if (!env->ExceptionCheck()) {
            // A Java null is a completed call with result 0. Hold clears its own exception, so a
            // reference that could not be kept also ends as 0.
            result.j = object == nullptr ? 0 : static_cast<jlong>(Hold(env, object, {held.description + "." + name + "()", {}, false}));
          }
          break;
      }
      if (env->ExceptionCheck()) {
        ReportPending(env, where);
      } else {
        returned = true;
      }
    }
  }
  // Every path after the push reaches this line; an early return in between would leave the frame
  // open.
  env->PopLocalFrame(nullptr);
  return returned;
}

BridgeRef JniBridge::CallStaticObject(BridgeRef cls, std::string_view method, const BridgeArgs& args) {
  jvalue result{};
  if (!Invoke(cls, true, method, args, Returns::Object, result, nullptr)) return 0;
  // Invoke carries the new reference in the long member. The caller owns it and gives it back
  // through Release.
  return static_cast<BridgeRef>(result.j);
}

void JniBridge::CallVoid(BridgeRef object, std::string_view method, const BridgeArgs& args) {
  jvalue result{};
  Invoke(object, false, method, args, Returns::Void, result, nullptr);
}

bool JniBridge::CallBool(BridgeRef object, std::string_view method, const BridgeArgs& args) {
  jvalue result{};
  // A Java false and a failed call look the same here; only the log tells them apart.
  return Invoke(object, false, method, args, Returns::Bool, result, nullptr) && result.z == JNI_TRUE;
}

std::string JniBridge::CallString(BridgeRef object, std::string_view method, const BridgeArgs& args) {
  jvalue result{};
  std::string text;
  if (!Invoke(object, false, method, args, Returns::String, result, &text)) return {};
  return text;
}

int64_t JniBridge::CallLong(BridgeRef object, std::string_view method, const BridgeArgs& args) {
  jvalue result{};
  if (!Invoke(object, false, method, args, Returns::Long, result, nullptr)) return 0;
  return static_cast<int64_t>(result.j);
}

void JniBridge::Release(BridgeRef ref) {
  // 0 is what a failed lookup or call gives, so callers may release without checking.
  if (ref == 0) return;
  {
    std::lock_guard<std::mutex> guard(lock_);
    // Erasing under the lock decides who deletes: if two threads release the same number, one gets
    // past this point and the other gets the warning.
    if (live_.erase(ref) == 0) {
      Log::Warning("Android bridge: release of {}, which the bridge does not hold", ref);
      return;
    }
  }
  if (JNIEnv* env = Env()) env->DeleteGlobalRef(AsObject(ref));
}

#if defined(__ANDROID__)
AndroidBridge& AndroidBridge::ForThisDevice() {
  // Made on the game's main thread (SDL's), whose class loader knows the app's classes. Never
  // destroyed: host threads may broadcast until the process ends.
  static JniBridge* const bridge = [] {
    JavaVM* vm = nullptr;
    // An environment belongs to one thread, so the bridge keeps the VM and asks it for the
    // environment on each call.
    static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv())->GetJavaVM(&vm);
    return new JniBridge(vm);
  }();
  return *bridge;
}

// Found by name when the host calls Broadcast before the bridge has bound it.
extern "C" JNIEXPORT void JNICALL Java_com_quillfern_hostutil_TqNotificationCenter_Broadcast(JNIEnv* env, jclass cls,
                                                                                           jstring message) {
  NativeBroadcast(env, cls, message);
}
#endif

}  // namespace netcord
