#!/usr/bin/env python3
"""Works out, straight from a history CSV, blocks of the past-winning report: the hit rows of
every window, and for chosen rows the four report rows their evaluation gives.

usage: make_past_expected.py HISTORY.csv COUNT RANGE BASE EXCLUDE(yes|no) BLOCK...

Prints "lines L" (header included), then "block B" and its four rows for every block asked.
Only order option 0 and no deleted numbers are covered here.
"""
import bisect
import csv
import sys


def main():
    path, count, width, base, exclude = sys.argv[1:6]
    count, width, base = int(count), int(width), int(base)
    exclude = exclude == "yes"
    wanted = [int(b) for b in sys.argv[6:]]

    draws, prizes = {}, {}
    with open(path, newline="") as f:
        for row in csv.DictReader(f):
            d = int(row["draw"])
            draws[d] = [int(row["n%d" % i]) for i in range(1, 7)] + [int(row["bonus"])]
            prizes[d] = [0.0] + [float(row["prize%d" % g]) for g in range(1, 6)]
    n = len(draws)

    def numbers(r):
        return draws.get(r, [0] * 7)

    # after[a]: the draws r whose predecessor holds a.
    after = {a: [] for a in range(1, 44)}
    for r in range(2, n + 1):
        for a in numbers(r - 1):
            after[a].append(r)

    def ranks_of_window(start):
        """Per sequence, the rank of every number in the window start..start + width."""
        end = start + width
        ref = numbers(end - base) if 0 <= base <= width else [0] * 7
        result = []
        for k in range(7):
            a = ref[k]
            follow = [0] * 44
            if a:
                lo = bisect.bisect_left(after[a], start)
                hi = bisect.bisect_right(after[a], end)
                for r in after[a][lo:hi]:
                    for b in numbers(r):
                        follow[b] += 1
            order = sorted(range(1, 44), key=lambda i: (follow[i], i))
            rank = {num: i + 1 for i, num in enumerate(order)}
            result.append(rank)
        return result

    first = n - width - count
    windows = {}
    hit_rows = []
    start = first
    while True:
        end = start + width
        windows[start] = ranks_of_window(start)
        target = end + 1
        if target <= n:
            t = numbers(target)
            for k in range(7):
                hits = sorted(windows[start][k][x] for x in t)
                hits = [0] * (7 - len(hits)) + hits
                text = "(" + ",".join("%2d" % h for h in hits) + ")" + "_%4d_%d" % (target, k + 1)
                hit_rows.append((text, [h for h in hits if h], target))
        if end >= n:
            break
        start += 1

    def evaluate(positions, origin):
        chosen = set(positions)
        units = [0] * 6
        draws_won = [0] * 6
        two_units = two_draws = wins = 0
        amount = 0.0
        gap, longest = 0, -1
        log = []
        for s in range(first, n - width):
            target = s + width + 1
            t = numbers(target)
            step = [0] * 6
            two = 0
            for k in range(7):
                rank = windows[s][k]
                h = sum(1 for x in t[:6] if rank[x] in chosen)
                if h == 6:
                    step[1] += 1
                elif h == 5:
                    step[2 if rank[t[6]] in chosen else 3] += 1
                elif h == 4:
                    step[4] += 1
                elif h == 3:
                    step[5] += 1
                elif h == 2:
                    two += 1
            y = 0.0
            for g in range(1, 6):
                y += step[g] * prizes[target][g]
            if exclude and step[1] > 0 and target == origin:
                y -= step[1] * prizes[origin][1]
                step[1] = 0
            for g in range(1, 6):
                units[g] += step[g]
                if step[g]:
                    draws_won[g] += 1
            two_units += two
            if two:
                two_draws += 1
            amount += y
            if any(step[1:]):
                wins += 1
                best = next(g for g in range(1, 6) if step[g])
                log.append((target, best, sum(step[1:]), gap + 1))
                longest = max(longest, gap)
                gap = 0
            else:
                gap += 1
        fields = []
        for g in range(1, 6):
            fields += [units[g], draws_won[g]]
        fields += [sum(units[1:]), wins, longest + 1, gap + 1, longest - gap, two_units, two_draws]
        middle = ",".join(str(v) for v in fields) + ",\\%.0f" % amount
        return middle, log

    print("lines %d" % (1 + 4 * len(hit_rows)))
    for b in wanted:
        text, positions, origin = hit_rows[b]
        label = text.replace("_", ",").replace(")", " ").replace("(", " ")
        middle, log = evaluate(positions, origin)
        print("block %d" % b)
        for mode, index in (("回", 0), ("等", 1), ("口", 2), ("差", 3)):
            tail = "".join(",%d" % entry[index] for entry in reversed(log))
            print("%s,%s,%s%s" % (mode, label, middle, tail))


if __name__ == "__main__":
    main()
