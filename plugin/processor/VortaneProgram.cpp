/*
 * Writes and measures the fixed-size text fields of the program record, keeping each text within
 * the bounds of its field.
 */
#include "VortaneProgram.h"

#include <algorithm>

#include "Utf8Prefix.h"

void VortaneProgram::setName(const char* utf8) { copyUtf8Prefix(name, sizeof name, utf8); }

void VortaneProgram::setHrtfName(const char* utf8) {
  copyUtf8Prefix(hrtfName, sizeof hrtfName, utf8);
}

int VortaneProgram::fieldTextLength(const char* field, int fieldBytes) {
  return static_cast<int>(std::find(field, field + fieldBytes, '\0') - field);
}
