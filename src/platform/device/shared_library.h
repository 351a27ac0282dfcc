#pragma once
// A shared library opened where it is first needed rather than with the game, so that the start
// waits neither for it nor for the libraries it brings. The library stays loaded: its functions
// are kept in a table that lives as long as the game.

#include <dlfcn.h>

#include <initializer_list>
#include <string>

namespace netcord {

class SharedLibrary {
 public:
  // The first of `names` that loads (a file name for dlopen's search, or a path); `what` names the
  // library in the reasons given.
  SharedLibrary(std::initializer_list<const char*> names, std::string what) : what_(std::move(what)) {
    for (const char* name : names) {
      if ((handle_ = dlopen(name, RTLD_NOW | RTLD_LOCAL))) return;
    }
    failure_ = what_ + " cannot be loaded (" + dlerror() + ")";
  }

  // Points `into` at the library's `symbol`. A missing one leaves the library unusable; the
  // first missing is the one named.
  template <typename F>
  void Bind(F& into, const char* symbol) {
    if (!handle_) return;
    into = reinterpret_cast<F>(dlsym(handle_, symbol));
    if (!into && failure_.empty()) failure_ = what_ + " has no " + symbol;
  }

  // Empty while every function bound so far was found.
  const std::string& failure() const { return failure_; }

  // A table of the library's functions, bound by `bindAll(library, table)` at the first call and
  // kept: nullptr, with the reason in `why`, where the library or one of them is missing.
  template <typename Table, typename BindAll>
  static const Table* Load(std::initializer_list<const char*> names, const char* what, std::string& why,
                           BindAll bindAll) {
    static const struct Loaded {
      Table table{};
      std::string failure;
    } loaded = [&] {
      Loaded l;
      SharedLibrary library(names, what);
      bindAll(library, l.table);
      l.failure = library.failure();
      return l;
    }();
    why = loaded.failure;
    return loaded.failure.empty() ? &loaded.table : nullptr;
  }

 private:
  void* handle_ = nullptr;
  std::string what_;
  std::string failure_;
};

}  // namespace netcord
