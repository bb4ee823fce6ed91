// The error that numeric helpers raise to their caller for an argument outside its range: the
// argument's name, its value as text and a message.
#pragma once

#include <stdexcept>
#include <string>

namespace qv {

class ArgumentOutOfRangeError : public std::out_of_range {
 public:
  ArgumentOutOfRangeError(std::string paramName, std::string actualValue, const std::string& message)
      : std::out_of_range(message + " (parameter \"" + paramName + "\", actual value " + actualValue + ")"),
        param_name_(std::move(paramName)),
        actual_value_(std::move(actualValue)),
        message_(message) {}

  const std::string& paramName() const { return param_name_; }
  const std::string& actualValue() const { return actual_value_; }
  // The message alone, without the argument's name and value.
  const std::string& message() const { return message_; }

 private:
  std::string param_name_;
  std::string actual_value_;
  std::string message_;
};

}  // namespace qv
