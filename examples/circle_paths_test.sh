#!/bin/sh
# The sample host's paths on files made by sox: a 44100 Hz file renders to a stereo float file
# that is not silent; a rate without HRTF filters, a missing input, a missing set and bad options
# end with status 1 or 2 and write nothing. Under AddressSanitizer a leak would change the status.
#   circle_paths_test.sh tessaro_circle default.hrtf sox work-dir
set -u
circle=$1 hrtf=$2 sox=$3 work=$4
failures=0

fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

# Runs the host and checks its exit status.
expect_status() {
  want=$1
  shift
  "$circle" "$@" > "$work/out.txt" 2>&1
  got=$?
  [ "$got" -eq "$want" ] || { cat "$work/out.txt" >&2; fail "status $got, not $want: $*"; }
}

rm -rf "$work" && mkdir -p "$work" || exit 2
"$sox" -n -r 44100 -c 2 -b 16 "$work/tone44100.wav" synth 0.5 sine 440 || exit 2
"$sox" -n -r 24000 -c 1 -b 16 "$work/tone24000.wav" synth 0.5 sine 440 || exit 2

expect_status 0 -H "$hrtf" -i "$work/tone44100.wav" -o "$work/rendered.wav" -s 1 -p 1
[ "$("$sox" --i -c "$work/rendered.wav")" = 2 ] || fail "the rendered file is not stereo"
[ "$("$sox" --i -r "$work/rendered.wav")" = 44100 ] || fail "the rendered file changed rate"
peak=$("$sox" "$work/rendered.wav" -n stat 2>&1 | awk '/^Maximum amplitude/ {print $3}')
awk -v peak="$peak" 'BEGIN { exit !(peak > 0.01 && peak < 1.0) }' ||
  fail "the rendered file's peak is $peak"

expect_status 1 -H "$hrtf" -i "$work/tone24000.wav" -o "$work/refused.wav"
expect_status 1 -H "$hrtf" -i "$work/missing.wav" -o "$work/refused.wav"
expect_status 1 -H "$work/missing.hrtf" -o "$work/refused.wav"
expect_status 1 -H "$work/tone24000.wav" -o "$work/refused.wav"
[ ! -e "$work/refused.wav" ] || fail "a refused run wrote its output"
expect_status 2 -H "$hrtf" -o "$work/refused.wav" -s 1e30
expect_status 2 -H "$hrtf" -o "$work/refused.wav" -p 0
expect_status 2 -H "$hrtf" -o

[ "$failures" -eq 0 ]
