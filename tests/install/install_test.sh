#!/usr/bin/env bash
# Installs the build into a temporary prefix, moves the prefix elsewhere, and runs the installed
# programs from there on a fresh home: --version prints the version and --help the usage with no
# display, the shipped history is found and copied into the user's data folder (never beside the
# executables, even as root), and the window starts on the offscreen platform.
#   install_test.sh BUILD_DIR SOURCE_DIR GUI(ON|OFF) VERSION
set -euo pipefail
build="$1" source="$2" gui="$3" version="$4"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/prefix" >/dev/null
mv "$work/prefix" "$work/moved"
prefix="$work/moved"
for f in bin/tallyroll-cli share/tallyroll/loto6.arc share/tallyroll/loto6-history.csv \
         share/man/man1/tallyroll-cli.1 share/doc/tallyroll/LICENSE; do
  [[ -f "$prefix/$f" ]] || fail "not installed: $f"
done
if [[ "$gui" == ON ]]; then
  for f in bin/tallyroll share/applications/tallyroll.desktop \
           share/metainfo/org.tallyroll.Tallyroll.metainfo.xml \
           share/icons/hicolor/scalable/apps/tallyroll.svg \
           share/icons/hicolor/48x48/apps/tallyroll.png share/man/man1/tallyroll.1; do
    [[ -f "$prefix/$f" ]] || fail "not installed: $f"
  done
  if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$prefix/share/applications/tallyroll.desktop"
  fi
  if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net --explain \
      "$prefix/share/metainfo/org.tallyroll.Tallyroll.metainfo.xml" >/dev/null ||
      fail "appstreamcli refuses the metainfo"
  fi
fi

# A fresh user: nothing but a home folder and the search path.
run() { env -i HOME="$work/home" PATH=/usr/bin:/bin "$@"; }
mkdir -p "$work/home"
[[ "$(run "$prefix/bin/tallyroll-cli" --version)" == "tallyroll-cli $version" ]] ||
  fail "tallyroll-cli --version"
draws="$(run "$prefix/bin/tallyroll-cli" draws)" || fail "tallyroll-cli draws"
# One line per draw of the shipped history (its header line stands for the coming draw).
[[ "$(wc -l <<<"$draws")" == "$(wc -l <"$source/data/loto6-history.csv")" ]] ||
  fail "draws: $(wc -l <<<"$draws") lines"
data="$work/home/.local/share/tallyroll"
cmp -s "$data/loto6.arc" "$prefix/share/tallyroll/loto6.arc" || fail "no seeded archive in $data"
# Nothing is written beside the executables or into the shipped data.
for f in "$prefix/bin/loto6.arc" "$prefix/bin/Tallyroll.ini" "$prefix/bin/Data"; do
  [[ ! -e "$f" ]] || fail "written beside the executable: $f"
done

# $XDG_DATA_HOME wins over ~/.local/share; an archive that is there is never replaced.
mkdir -p "$work/xdg/tallyroll"
printf 'draw,date,n1,n2,n3,n4,n5,n6,bonus,prize1,units1,prize2,units2,prize3,units3,prize4,units4,prize5,units5,carryover\n1,2000-10-05,2,8,10,13,27,30,39,45513600,2,40961900,2,375200,262,6900,12413,1000,174452,0\n' \
  >"$work/one.csv"
run XDG_DATA_HOME="$work/xdg" "$prefix/bin/tallyroll-cli" import "$work/one.csv" >/dev/null
[[ "$(run XDG_DATA_HOME="$work/xdg" "$prefix/bin/tallyroll-cli" draws | wc -l)" == 2 ]] ||
  fail "the user's own archive was not kept"

if [[ "$gui" == ON ]]; then
  [[ "$(run "$prefix/bin/tallyroll" --version)" == "tallyroll $version" ]] ||
    fail "tallyroll --version"
  # Without a display too.
  [[ "$(run "$prefix/bin/tallyroll" --help)" == *"tallyroll --version | --help"* ]] ||
    fail "tallyroll --help"
  run QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work" timeout 120 "$prefix/bin/tallyroll" \
    --screenshot "$work/window.png" 2>/dev/null || fail "the window did not start"
  [[ -s "$work/window.png" ]] || fail "no screenshot of the window"
fi
echo "installed programs run from $prefix"
