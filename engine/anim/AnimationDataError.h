#pragma once
// The one error an animation data file gives: "<file>: <field>: expected <what>[, got <value>]".
#include <stdexcept>
#include <string>

namespace mc {

class AnimationDataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace mc
