/*
 * Makes a directory with mkdtemp and points DeviceSettings at it for the object's lifetime. The
 * destructor puts back the settings found at construction, so two of these must be destroyed in
 * reverse order of creation.
 */
#pragma once
// A fresh directory under the system's temporary folder, removed with everything in it when the
// test ends; also made the game's data directory while it lives.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/device/device_settings.h"

namespace netcord::testing {

class TempDataDir {
 public:
  TempDataDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "netcord-test-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, hence the mutable string; on failure path_
    // is empty and the test fails.
    path_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
    EXPECT_FALSE(path_.empty());
    previous_ = DeviceSettings::Current();
    DeviceSettings settings = previous_;
    settings.dataDir = path_;
    DeviceSettings::Apply(settings);
  }
  ~TempDataDir() {
    DeviceSettings::Apply(previous_);
    std::error_code ec;
    // Restores the owner's rights first, in case a test took them away; ec takes the errors, since
    // a destructor must not throw.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(path_, ec);
  }
  TempDataDir(const TempDataDir&) = delete;
  TempDataDir& operator=(const TempDataDir&) = delete;

  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(File(name), std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(File(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool Has(const std::string& name) const { return std::filesystem::exists(File(name)); }

 private:
  std::string path_;
  DeviceSettings previous_;
};

}  // namespace netcord::testing
