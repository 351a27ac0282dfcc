#pragma once
// A fake Android side for tests: records every call with its arguments in order and answers
// from tables the test fills in.

#include <map>
#include <string>
#include <vector>

#include "platform/device/android_bridge.h"

namespace netcord {

struct BridgeCall {
  std::string kind;    // "FindClass", "CallStaticObject", "CallVoid", "CallBool", "CallString", "CallLong", "Release"
  BridgeRef target = 0;  // the class or object called (0 for FindClass)
  std::string name;    // class name for FindClass, otherwise the method
  BridgeArgs args;

  bool operator==(const BridgeCall&) const = default;
};

class RecordingBridge : public AndroidBridge {
 public:
  // Classes that FindClass finds (each gets its own reference); by default none.
  std::vector<std::string> classes;
  // Static methods "Class.method" that return an object; each call returns a new reference.
  std::vector<std::string> objectFactories;
  // Answers by method name; a method not listed answers false / "" / 0.
  std::map<std::string, bool, std::less<>> boolAnswers;
  std::map<std::string, std::string, std::less<>> stringAnswers;
  std::map<std::string, int64_t, std::less<>> longAnswers;

  std::vector<BridgeCall> calls;
  // Calls of methods on objects only (no look-ups or releases), for argument-order checks.
  std::vector<BridgeCall> MethodCalls() const;

  BridgeRef FindClass(std::string_view className) override;
  BridgeRef CallStaticObject(BridgeRef cls, std::string_view method, const BridgeArgs& args) override;
  void CallVoid(BridgeRef object, std::string_view method, const BridgeArgs& args) override;
  bool CallBool(BridgeRef object, std::string_view method, const BridgeArgs& args) override;
  std::string CallString(BridgeRef object, std::string_view method, const BridgeArgs& args) override;
  int64_t CallLong(BridgeRef object, std::string_view method, const BridgeArgs& args) override;
  void Release(BridgeRef ref) override;

  // References handed out and not yet released.
  const std::map<BridgeRef, std::string>& liveRefs() const { return live_; }

 private:
  BridgeRef nextRef_ = 100;
  std::map<BridgeRef, std::string> live_;  // reference -> class name, or "Class.method" for objects
};

}  // namespace netcord
