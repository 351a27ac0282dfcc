#pragma once
// The Android side of the app as seen from C++: classes looked up by name, a static method
// called on a class, and methods called by name on an object, with text, flag and 64-bit
// arguments. On Android a JNI implementation stands behind it; on desktop DesktopBridge answers
// like a device without a store; tests use RecordingBridge.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace netcord {

using BridgeArg = std::variant<std::string, bool, int64_t>;
using BridgeArgs = std::vector<BridgeArg>;

// A class or object reference held on the Android side; 0 is none.
using BridgeRef = uint64_t;

class AndroidBridge {
 public:
  virtual ~AndroidBridge() = default;

  // The class of that fully qualified name ("com.quillfern.hostutil.SupportMenu"), or 0.
  virtual BridgeRef FindClass(std::string_view className) = 0;
  // A static method of a class returning an object; 0 when it fails or returns none.
  virtual BridgeRef CallStaticObject(BridgeRef cls, std::string_view method, const BridgeArgs& args) = 0;

  // Methods of an object, by name and return type. A failed call returns false / empty / 0.
  virtual void CallVoid(BridgeRef object, std::string_view method, const BridgeArgs& args) = 0;
  virtual bool CallBool(BridgeRef object, std::string_view method, const BridgeArgs& args) = 0;
  virtual std::string CallString(BridgeRef object, std::string_view method, const BridgeArgs& args) = 0;
  virtual int64_t CallLong(BridgeRef object, std::string_view method, const BridgeArgs& args) = 0;

  // Lets go of a class or object reference.
  virtual void Release(BridgeRef ref) = 0;

  // The bridge of this device: the JNI bridge on Android, DesktopBridge elsewhere.
  static AndroidBridge& ForThisDevice();
};

}  // namespace netcord
