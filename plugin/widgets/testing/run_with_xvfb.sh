#!/bin/sh
# Runs one test command on a fresh virtual X server. A random first server number keeps the
# servers of tests that ctest starts in parallel from racing for the same number.
exec xvfb-run -a -n "$(( 100 + $(od -An -N2 -tu2 /dev/urandom) % 30000 ))" \
  -s "-screen 0 1280x1024x24 -nolisten tcp" "$@"
