/*
 * Plays the Java side by appending each call to `calls` before answering, so look-ups that fail
 * are recorded too. FindClass and CallStaticObject give out numbers only for listed names and keep
 * them in live_, where the class name becomes the start of the factory name. Bool, string and long
 * answers depend on the method name alone; the object is not checked.
 */
#include "platform/device/recording_bridge.h"

#include <algorithm>

namespace netcord {

std::vector<BridgeCall> RecordingBridge::MethodCalls() const {
  std::vector<BridgeCall> out;
  for (const BridgeCall& call : calls) {
    // FindClass and Release lack the prefix; CallStaticObject has it and must be excluded by name.
    if (call.kind.rfind("Call", 0) == 0 && call.kind != "CallStaticObject") out.push_back(call);
  }
  return out;
}

BridgeRef RecordingBridge::FindClass(std::string_view className) {
  calls.push_back({"FindClass", 0, std::string(className), {}});
  if (std::find(classes.begin(), classes.end(), className) == classes.end()) return 0;
  // Finding one class twice in a row gives 100 and then 101, each released separately.
  const BridgeRef ref = nextRef_++;
  live_[ref] = std::string(className);
  return ref;
}

BridgeRef RecordingBridge::CallStaticObject(BridgeRef cls, std::string_view method, const BridgeArgs& args) {
  calls.push_back({"CallStaticObject", cls, std::string(method), args});
  auto it = live_.find(cls);
  if (it == live_.end()) return 0;
  // Class "com.x.Y" and method "instance" give "com.x.Y.instance", the form objectFactories must
  // use.
  const std::string factory = it->second + "." + std::string(method);
  if (std::find(objectFactories.begin(), objectFactories.end(), factory) == objectFactories.end()) return 0;
  const BridgeRef ref = nextRef_++;
  live_[ref] = factory;
  return ref;
}

void RecordingBridge::CallVoid(BridgeRef object, std::string_view method, const BridgeArgs& args) {
  calls.push_back({"CallVoid", object, std::string(method), args});
}

bool RecordingBridge::CallBool(BridgeRef object, std::string_view method, const BridgeArgs& args) {
  calls.push_back({"CallBool", object, std::string(method), args});
  auto it = boolAnswers.find(method);
  return it != boolAnswers.end() && it->second;
}

std::string RecordingBridge::CallString(BridgeRef object, std::string_view method, const BridgeArgs& args) {
  calls.push_back({"CallString", object, std::string(method), args});
  auto it = stringAnswers.find(method);
  return it != stringAnswers.end() ? it->second : std::string();
}

int64_t RecordingBridge::CallLong(BridgeRef object, std::string_view method, const BridgeArgs& args) {
  calls.push_back({"CallLong", object, std::string(method), args});
  auto it = longAnswers.find(method);
  return it != longAnswers.end() ? it->second : 0;
}

void RecordingBridge::Release(BridgeRef ref) {
  calls.push_back({"Release", ref, {}, {}});
  live_.erase(ref);
}

}  // namespace netcord
