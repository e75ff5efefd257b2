#!/usr/bin/env bash
# Whole-process timings of tallyroll-cli on the shipped history (2130 draws): the bare start
# (`draws`, the main dialog's whole start), `hits` (数列分析 through the dialog), `analyze best
# --select 1-6` and the batch page's automatic run with all three analyses, each in a fresh work
# folder, with the settings count
# 340, range 1789, base 0, positions 1-6, `[command]` calc1 = calc2 = calc3 = 1, calcmode = 0.
#
#   bench/whole_process.sh [-c CPU] [-r RUNS] [-n ROUNDS] BUILD_DIR [BUILD_DIR ...]
#
# Every round times each build's four commands with `hyperfine -N` (RUNS runs after three
# warm-ups) pinned to one core, the builds alternating, and prints the medians and the ratios
# to that round's bare start. Not a test: the figures depend on the machine and its load.
set -euo pipefail

cpu=5
runs=25
rounds=3
while getopts "c:r:n:" opt; do
  case "$opt" in
    c) cpu="$OPTARG" ;;
    r) runs="$OPTARG" ;;
    n) rounds="$OPTARG" ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
if [ "$#" -lt 1 ]; then
  echo "usage: $0 [-c CPU] [-r RUNS] [-n ROUNDS] BUILD_DIR [BUILD_DIR ...]" >&2
  exit 2
fi

source_dir="$(cd "$(dirname "$0")/.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# One template home per build (the archive is that build's own import of the history).
for build in "$@"; do
  cli="$build/tallyroll-cli"
  template="$work/template-$(echo "$build" | tr '/' '_')"
  mkdir -p "$template"
  "$cli" --home "$template" import "$source_dir/data/loto6-history.csv" >/dev/null
  cat >"$template/Tallyroll.ini" <<'EOF'
[expectation]
count=340
range=1789
prev=0
select1=1
select2=1
select3=1
select4=1
select5=1
select6=1
[command]
calc1=1
calc2=1
calc3=1
calcmode=0
EOF
done

# The work folder each run starts from: a copy of the template, no reports in it.
cat >"$work/reset.sh" <<'EOF'
rm -rf "$1" && cp -a "$2" "$1"
EOF

median() {  # hyperfine's JSON export -> median in milliseconds
  python3 -c 'import json,sys; print("%.1f" % (1000 * json.load(open(sys.argv[1]))["results"][0]["median"]))' "$1"
}

echo "load: $(cut -d' ' -f1-3 /proc/loadavg), cpu $cpu, $runs runs a command, $rounds rounds"
for round in $(seq 1 "$rounds"); do
  for build in "$@"; do
    cli="$build/tallyroll-cli"
    template="$work/template-$(echo "$build" | tr '/' '_')"
    home="$work/home"
    declare -A ms=()
    for name in draws hits best batch; do
      case "$name" in
        draws) args="draws" ;;
        hits) args="hits" ;;
        best) args="analyze best --select 1-6 --out $home/best.csv" ;;
        batch) args="batch" ;;
      esac
      taskset -c "$cpu" hyperfine -N --warmup 3 --runs "$runs" \
        --prepare "bash $work/reset.sh $home $template" \
        --export-json "$work/$name.json" "$cli --home $home $args" >/dev/null 2>&1
      ms[$name]="$(median "$work/$name.json")"
    done
    python3 -c 'import sys; d,h,b,c=map(float,sys.argv[2:6]); print("round %s  %s: draws %.1f ms, hits %.1f ms (%.2fx), analyze best %.1f ms (%.2fx), batch %.1f ms (%.2fx)" % (sys.argv[1], sys.argv[6], d, h, h/d, b, b/d, c, c/d))' \
      "$round" "${ms[draws]}" "${ms[hits]}" "${ms[best]}" "${ms[batch]}" "$build"
  done
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
