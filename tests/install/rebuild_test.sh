#!/usr/bin/env bash
# A rebuild of the shipped archive after an import keeps the imported draws: the build writes
# its archive into share/tallyroll, never into a program folder.
#   rebuild_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build="$1" source="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

head -n 11 "$source/data/loto6-history.csv" >"$work/ten.csv"
"$build/tallyroll-cli" --home "$work/home" import "$work/ten.csv" >/dev/null
before_build_folder="$(ls -l --time-style=+%s.%N "$build/loto6.arc" 2>/dev/null || true)"

rm -f "$build/share/tallyroll/loto6.arc"
cmake --build "$build" --target shipped_archive >/dev/null
[[ -s "$build/share/tallyroll/loto6.arc" ]] || fail "the archive target built nothing"

[[ "$("$build/tallyroll-cli" --home "$work/home" draws | wc -l)" == 11 ]] ||
  fail "the imported draws are gone"
[[ "$(ls -l --time-style=+%s.%N "$build/loto6.arc" 2>/dev/null || true)" == "$before_build_folder" ]] ||
  fail "the build wrote into the build folder's program folder"
echo "imported draws kept"
