#!/usr/bin/env python3
"""Works out, independently of the C++ code, what the main views show for one analysis window
of the shipped history: the seven sequence lists with their selections, the row summary, the
hit summary, the picked numbers and the prize panel of the sequence page.

Usage: make_expected.py HISTORY.csv END WIDTH BASE ORDER WIDEN DELETED POSITIONS > out.txt
  END       window end E (the target draw is E + 1)
  WIDTH     個数計算範囲 W (window start S = E - W)
  BASE      数列の基準値 B (the reference draw is E - B)
  ORDER     1 when 順番変更 is checked
  WIDEN     1 when 当選番号のみ表示 is checked
  DELETED   comma-separated struck-out numbers, or "-"
  POSITIONS comma-separated positions selected in the 選択 list, or "-"
"""
import csv
import sys


def main():
    path, end, width, base, order, widen_opt, deleted, positions = sys.argv[1:9]
    end, width, base = int(end), int(width), int(base)
    order, widen_opt = order == "1", widen_opt == "1"
    deleted = set() if deleted == "-" else {int(x) for x in deleted.split(",")}
    positions = set() if positions == "-" else {int(x) for x in positions.split(",")}

    with open(path, newline="") as f:
        rows = list(csv.DictReader(f))
    n_draws = len(rows)
    by_number = {int(r["draw"]): r for r in rows}

    def numbers(r):
        if r < 1 or r > n_draws:
            return [0] * 7
        d = by_number[r]
        return [int(d["n%d" % i]) for i in range(1, 7)] + [int(d["bonus"])]

    start = end - width
    target_draw = end + 1
    follow = [[0] * 44 for _ in range(44)]
    frozen = [False] * 44
    reference = [0] * 7
    draws = range(end, start - 1, -1) if order else range(start, end + 1)
    for r in draws:
        before = numbers(r - 1)
        counted = []
        for a in before:
            if a == 0:
                continue
            if order:
                if frozen[a]:
                    continue
                if all(follow[a][b] for b in range(1, 44)):
                    frozen[a] = True
                    continue
            counted.append(a)
        now = numbers(r)
        if r == end - base:
            reference = now
        for a in counted:
            for b in now:
                if b:
                    follow[a][b] += 1

    target = numbers(target_draw)
    mains, bonus = set(target[:6]) - {0}, target[6]
    widen = widen_opt and end < n_draws

    seq_lines, seq_sel = [], []
    for k in range(7):
        ref = reference[k]
        ranked = sorted(range(1, 44), key=lambda i: (follow[ref][i] if ref else 0, i))
        lines, sel = [], []
        for n in ranked:
            if n in deleted:
                continue
            r = len(lines) + 1
            if n in mains:
                lines.append(" %2d|%1s|%2d" % (r, "-", n))
                sel.append(True)
            elif n == bonus and bonus:
                lines.append(" %2d|%1s|%2d*" % (r, "-", n))
                sel.append(False)
            else:
                lines.append((" %2d|%1s|%6d" if widen else " %2d|%1s|%2d") % (r, "-", n))
                sel.append(False)
        seq_lines.append(lines)
        seq_sel.append(sel)

    rows_count = 43 - len(deleted)
    repeated = [[False] * rows_count for _ in range(7)]
    distinct = []
    for p in range(rows_count):
        seen = set()
        d = 7
        for k in range(7):
            line = seq_lines[k][p]
            rank = int(line.split("|")[0])
            number = int(line.split("|")[2].rstrip("*"))
            star = "*" in line[1:]
            if number in seen:
                repeated[k][p] = True
                fmt = " %2d|%1s|%6d" if widen and not seq_sel[k][p] else " %2d|%1s|%2d"
                seq_lines[k][p] = fmt % (rank, "", number) + ("*" if star else "")
                d -= 1
            seen.add(number)
        distinct.append(d)

    summary, summary_sel = [], []
    by_hits = [0] * 8
    by_distinct = [0] * 8
    for p in range(rows_count):
        hits = sum(1 for k in range(7) if seq_sel[k][p] and not repeated[k][p])
        summary.append("%d-%d" % (distinct[p], hits) if hits else "%d-  " % distinct[p])
        summary_sel.append(hits >= 3)
        by_hits[hits] += 1
        by_distinct[distinct[p]] += 1
    hit_summary = ["%d個当たり %2d口|有効%d個.%2d列" % (i, by_hits[i], 7 - i, by_distinct[7 - i])
                   for i in range(7)]

    picked = sorted({int(seq_lines[k][p].split("|")[2].rstrip("*"))
                     for k in range(7) for p in range(rows_count) if seq_sel[k][p]})
    picked_lines = ["(%2d)%2d" % (i + 1, n) for i, n in enumerate(picked)]

    units = [0] * 5
    two_hit = 0
    for k in range(7):
        h = sum(1 for p in range(rows_count) if seq_sel[k][p] and (p + 1) in positions)
        bonus_row = next((p for p in range(rows_count)
                          if not seq_sel[k][p] and "*" in seq_lines[k][p][1:]), None)
        if h == 6:
            units[0] += 1
        elif h == 5:
            units[1 if bonus_row is not None and (bonus_row + 1) in positions else 2] += 1
        elif h == 4:
            units[3] += 1
        elif h == 3:
            units[4] += 1
        elif h == 2:
            two_hit += 1

    panel = []
    if target_draw <= n_draws:
        d = by_number[target_draw]
        y, m, day = (int(x) for x in d["date"].split("-"))
        panel.append("第%d回抽選日 %d/%d/%d" % (target_draw, y, m, day))
        sep = "+----+------+-------------+"
        panel.append(sep)
        total = 0.0
        for g in range(1, 6):
            prize = float(d["prize%d" % g])
            panel.append("| %d等| %2d口 | %10.0f円|" % (g, units[g - 1], prize))
            total += units[g - 1] * prize
        panel.append(sep)
        panel.append("|  計| %2d口 | %10.0f円|" % (sum(units), total))
        panel.append("|惜等| %2d口 | %12s|" % (two_hit, ""))
        panel.append(sep)

    def section(name, lines, sel=None):
        print("[%s]" % name)
        for i, line in enumerate(lines):
            print(("+" if sel and sel[i] else " ") + line)

    for k, cid in enumerate([1002, 1003, 1004, 1005, 1006, 1007, 1024]):
        section("129/%d" % cid, seq_lines[k], seq_sel[k])
    section("129/1034", summary, summary_sel)
    section("102/1061", hit_summary)
    section("102/1014", picked_lines)
    section("102/1016", ["%2d個選択" % len(picked)])
    section("102/1032", panel)
    section("102/1000", ["%d" % target_draw])


main()
