#!/bin/sh
# The sample host's paths on files made by sox: 44100 and 96000 Hz files render to stereo float
# files at their rate that are not silent; a rate without HRTF filters, a missing input, a missing set and bad options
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
"$sox" -n -r 96000 -c 1 -b 24 "$work/tone96000.wav" synth 0.5 sine 440 || exit 2
"$sox" -n -r 24000 -c 1 -b 16 "$work/tone24000.wav" synth 0.5 sine 440 || exit 2

for rate in 44100 96000; do
  expect_status 0 -H "$hrtf" -i "$work/tone$rate.wav" -o "$work/rendered$rate.wav" -s 1 -p 1
  [ "$("$sox" --i -c "$work/rendered$rate.wav")" = 2 ] || fail "the $rate Hz render is not stereo"
  [ "$("$sox" --i -r "$work/rendered$rate.wav")" = "$rate" ] || fail "the $rate Hz render changed rate"
  peak=$("$sox" "$work/rendered$rate.wav" -n stat 2>&1 | awk '/^Maximum amplitude/ {print $3}')
  awk -v peak="$peak" 'BEGIN { exit !(peak > 0.01 && peak < 1.0) }' ||
    fail "the $rate Hz render's peak is $peak"
done

expect_status 1 -H "$hrtf" -i "$work/tone24000.wav" -o "$work/refused.wav"
expect_status 1 -H "$hrtf" -i "$work/missing.wav" -o "$work/refused.wav"
expect_status 1 -H "$work/missing.hrtf" -o "$work/refused.wav"
expect_status 1 -H "$work/tone24000.wav" -o "$work/refused.wav"
[ ! -e "$work/refused.wav" ] || fail "a refused run wrote its output"
expect_status 2 -H "$hrtf" -o "$work/refused.wav" -s 1e30
expect_status 2 -H "$hrtf" -o "$work/refused.wav" -p 0
expect_status 2 -H "$hrtf" -o

[ "$failures" -eq 0 ]
