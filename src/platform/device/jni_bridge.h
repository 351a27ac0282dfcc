#pragma once
// AndroidBridge over JNI, the bridge of the phone. Classes are looked up by their fully
// qualified name; a method's JNI signature is built from the kinds of its arguments (text ->
// String, flag -> boolean, 64-bit -> long) and the kind it returns. Every reference handed out
// is a global reference that lives until Release; every local reference a call makes is gone
// when the call returns. A Java exception, a missing class or a missing method is logged and
// gives the failed-call result (nothing / false / "" / 0); no exception is left pending.
//
// The host's class "com.quillfern.hostutil.TqNotificationCenter" declares
//   public static native void Broadcast(String message);
// which the bridge binds when it is made. Any Java thread may call it; the message is queued in
// HostMessages and broadcast on the game's main thread at its next frame.
//
// Calls may come from any thread; a native thread is attached to the VM on its first call and
// detached when it ends.

#include <jni.h>

#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/device/android_bridge.h"

namespace netcord {

class JniBridge : public AndroidBridge {
 public:
  static constexpr std::string_view kNotificationClass = "com.quillfern.hostutil.TqNotificationCenter";

  // `vm` must outlive the bridge.
  explicit JniBridge(JavaVM* vm);
  // Lets go of every reference still held.
  ~JniBridge() override;
  JniBridge(const JniBridge&) = delete;
  JniBridge& operator=(const JniBridge&) = delete;

  BridgeRef FindClass(std::string_view className) override;
  BridgeRef CallStaticObject(BridgeRef cls, std::string_view method, const BridgeArgs& args) override;
  void CallVoid(BridgeRef object, std::string_view method, const BridgeArgs& args) override;
  bool CallBool(BridgeRef object, std::string_view method, const BridgeArgs& args) override;
  std::string CallString(BridgeRef object, std::string_view method, const BridgeArgs& args) override;
  int64_t CallLong(BridgeRef object, std::string_view method, const BridgeArgs& args) override;
  void Release(BridgeRef ref) override;

  // References handed out and not yet released.
  size_t LiveReferences() const;

  // Binds Broadcast of the notification class to the game; false (logged) when the class or
  // its native declaration is missing. Making a bridge does this already.
  static bool BindNotificationEntry(JNIEnv* env);

 private:
  struct Held {
    std::string description;  // "com.x.Y" for a class, "com.x.Y.instance()" for an object
    std::string className;    // in JNI form, "com/x/Y"
    bool isClass = false;
  };
  enum class Returns { Void, Bool, String, Long, Object };

  // The calling thread's environment, attaching the thread when needed; null when that fails.
  JNIEnv* Env();
  // Looks up `target`, builds the arguments and the method, calls it inside a local frame and
  // reads the result into `result` (untouched on failure). True when the call returned.
  bool Invoke(BridgeRef target, bool isStatic, std::string_view method, const BridgeArgs& args, Returns returns,
              jvalue& result, std::string* text);
  BridgeRef Hold(JNIEnv* env, jobject local, Held held);

  JavaVM* vm_;
  mutable std::mutex lock_;
  std::unordered_map<BridgeRef, Held> live_;
};

}  // namespace netcord
