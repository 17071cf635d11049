#include "engine/core/Object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "engine/core/World.h"

namespace mc {

// Numbered by the world the object is made in, so a run's ids (and the effects they seed) do
// not depend on what else ran in the process before it.
Object::Object()
    : anchor_(std::make_shared<detail::Anchor>()),
      instanceId_(World::exists() ? World::current().NextInstanceId() : 0) {
  anchor_->target = this;
}

Object::~Object() {
  anchor_->target = nullptr;
}

std::string Object::TypeName() const {
  return ShortTypeName(typeid(*this).name());
}

std::string ShortTypeName(const char* mangled) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : mangled;
  std::free(demangled);
  auto lt = name.find('<');
  auto colon = name.rfind("::", lt);
  if (colon != std::string::npos) name = name.substr(colon + 2);
  return name;
}

}  // namespace mc
