#pragma once

// Sets an environment variable for as long as the object lives, then puts the old value back.
#include <cstdlib>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

namespace zelvo::test {

class EnvVar {
 public:
  EnvVar(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) {
      old_ = old;
      had_ = true;
    }
    Set(value.c_str());
  }
  ~EnvVar() { Set(had_ ? old_.c_str() : nullptr); }
  EnvVar(const EnvVar&) = delete;
  EnvVar& operator=(const EnvVar&) = delete;

 private:
  void Set(const char* value) {
#ifdef _WIN32
    const std::string entry = name_ + "=" + (value ? value : "");
    _putenv(entry.c_str());
    SetEnvironmentVariableA(name_.c_str(), value);
#else
    if (value)
      setenv(name_.c_str(), value, 1);
    else
      unsetenv(name_.c_str());
#endif
  }
  std::string name_, old_;
  bool had_ = false;
};

}  // namespace zelvo::test
