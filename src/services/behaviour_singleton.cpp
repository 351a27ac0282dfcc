/*
 * Turns a type's runtime name into the short name that BehaviourSingleton uses for its objects and
 * log lines.
 */
#include "services/behaviour_singleton.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace netcord {

std::string SingletonTypeName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                   std::free);
  std::string name = status == 0 && demangled ? demangled.get() : type.name();
  const size_t template_ = name.find('<');
  // Searching backwards from the first '<' skips colons inside template arguments: a::Box<b::C>
  // becomes Box<b::C>.
  const size_t colons = name.rfind("::", template_);
  if (colons != std::string::npos) name.erase(0, colons + 2);
  return name;
}

}  // namespace netcord
