#!/bin/sh
# Runs a link command (its arguments) with SOURCE_DATE_EPOCH set, so that
# the time stamp that GNU ld or lld writes into a PE file's COFF header (and
# the header's CheckSum, which covers it) is a fixed value instead of the clock:
# the value given, or 0 when none is. Every link of the build goes through
# here (CMAKE_<LANG>_LINKER_LAUNCHER).
: "${SOURCE_DATE_EPOCH:=0}"
case "$SOURCE_DATE_EPOCH" in
  '' | *[!0-9]*)
    echo "SOURCE_DATE_EPOCH must be a number of seconds, not \"$SOURCE_DATE_EPOCH\"" >&2
    exit 1
    ;;
esac
# The PE field has 32 bits; ld would silently keep the low ones.
if [ "${#SOURCE_DATE_EPOCH}" -gt 10 ] || [ "$SOURCE_DATE_EPOCH" -gt 4294967295 ]; then
  echo "SOURCE_DATE_EPOCH $SOURCE_DATE_EPOCH does not fit the 32-bit PE time stamp" >&2
  exit 1
fi
export SOURCE_DATE_EPOCH
# lld (the clang builds) reads no SOURCE_DATE_EPOCH and writes the clock
# unless it is given the time stamp itself.
case " $* " in
  *" -fuse-ld=lld "*) set -- "$@" "-Wl,-Xlink=-timestamp:$SOURCE_DATE_EPOCH" ;;
esac
exec "$@"
