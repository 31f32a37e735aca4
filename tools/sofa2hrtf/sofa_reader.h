// Reads an AES69 SOFA file (SimpleFreeFieldHRIR, two receivers) with libmysofa.
#ifndef TESSARO_TOOLS_SOFA2HRTF_SOFA_READER_H
#define TESSARO_TOOLS_SOFA2HRTF_SOFA_READER_H

#include <string>

#include "measured_set.h"

namespace sofa2hrtf {

// False, with a reason in `error`, when the file cannot be read or is not a two-ear HRIR set.
bool ReadSofa(const std::string& path, MeasuredSet& set, std::string& error);

}  // namespace sofa2hrtf

#endif
