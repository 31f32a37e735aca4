#pragma once

#include <cctype>
#include <string>

// A test name for a parameterised case, from its description: the words run together.
inline std::string caseName(const char* description) {
  std::string name;
  for (const char* c = description; *c != 0; ++c)
    if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
  return name;
}
