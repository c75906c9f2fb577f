#pragma once
// Errors the model raises; nothing in the model catches them.
#include <stdexcept>

namespace Vessora::Tallykeep::V2 {

// A slug or game outside the catalogue.
class NotSupportedError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An operation that the object's state does not allow, such as scoring a match without scores.
class InvalidOperationError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// A stored text that names no value of an enumeration.
class ArgumentError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// A map that lacks a key the operation needs.
class KeyNotFoundError : public std::out_of_range {
 public:
  using std::out_of_range::out_of_range;
};

}  // namespace Vessora::Tallykeep::V2
