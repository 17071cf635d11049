#include "engine/core/Object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

namespace mc {

static int gNextInstanceId = 1;

Object::Object() : anchor_(std::make_shared<detail::Anchor>()), instanceId_(gNextInstanceId++) {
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
