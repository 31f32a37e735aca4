#include <cstdio>
#include <cstdlib>

#include "basefile.h"
#include "hx_assert.h"

void hx_assert_impl(const char* function, const char* file, int line, bool condition,
                    const char* expression) {
  if (condition) return;
  std::printf("HX_ASSERT: \"%s\" failed in function \"%s\" (%s:%d)\n", expression, function,
              hx_basefile(file), line);
  // abort does not flush stdio: without this the message is lost when stdout is a pipe.
  std::fflush(stdout);
  std::abort();
}
