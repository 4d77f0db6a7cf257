// Restores an environment variable when the test ends, so that tests stay independent.
#pragma once

#include <stdlib.h>

#include <optional>
#include <string>

namespace nuvo::test {

class EnvVar {
  public:
    explicit EnvVar(const char* name) : name_(name) {
        if (const char* value = std::getenv(name)) saved_ = value;
    }
    EnvVar(const EnvVar&) = delete;
    EnvVar& operator=(const EnvVar&) = delete;
    ~EnvVar() {
        if (saved_) {
            ::setenv(name_, saved_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    // Null unsets it.
    void set(const char* value) const {
        if (value != nullptr) {
            ::setenv(name_, value, 1);
        } else {
            ::unsetenv(name_);
        }
    }

  private:
    const char* name_;
    std::optional<std::string> saved_;
};

}  // namespace nuvo::test
