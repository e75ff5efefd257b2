# one run: $1 = label, $2.. = command prefix
set -u
label=$1; shift
run() { name=$1; shift; "$@" > $label/$name.out 2> $label/$name.err; echo $? > $label/$name.rc; }
H=$label/home
mkdir -p $H; cp /work/wt/i31/build/share/tallyroll/loto6.arc $H/
run draws "$@" --home $H --now 2026-12-18T12:00:07 draws
run listings "$@" --home $H --now 2026-12-18T12:00:07 listings
run hits "$@" --home $H --now 2026-12-18T12:00:07 hits
run calc "$@" --home $H --now 2026-12-18T12:00:07 calc --select 2,7,13
run calc2 "$@" --home $H --now 2026-12-18T12:00:07 calc --select 1,5,9 --count 30 --range 200 --base 3 --order 1
for a in past best consecutive deletion; do run an-$a "$@" --home $H --now 2026-12-18T12:00:07 analyze $a --select 3,8,15 --out $label/$a.txt; done
run an-exhaustive "$@" --home $H --now 2026-12-18T12:00:07 analyze exhaustive --k 3 --top 20 --out $label/exhaustive.txt
