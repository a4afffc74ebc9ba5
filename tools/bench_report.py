#!/usr/bin/env python3
"""Turns the raw results of tools/bench.sh into the tables of docs/BENCHMARKS.md.

Usage: bench_report.py RESULTS_DIR  (prints Markdown)

Every figure is a median and stands beside a reference measured in the same run and beside its
budget. The Qt benchmarks carry their own budget (the counter budget_us); the two ratios below are
the budgets of the whole-process steps.
"""

import json
import re
import statistics
import sys
from pathlib import Path

# The window program's instructions to its first paint, against qt_baseline_full's.
START_RATIO_BUDGET = 1.25
# tickwright-cli --version as a whole process, against /bin/true.
DRIVER_RATIO_BUDGET = 1.5

TIME_SCALE = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}


def name_of(bench):
    return re.sub(r"/manual_time$", "", bench["run_name"])


def model_medians(path):
    """name -> median real time in µs, from a Google Benchmark file with aggregates."""
    return {name_of(b): b["real_time"] * TIME_SCALE[b["time_unit"]]
            for b in json.loads(Path(path).read_text())["benchmarks"]
            if b.get("aggregate_name") == "median"}


def round_medians(paths):
    """name -> {us, counters...}: the median over the rounds (one run of each benchmark per
    file) of its real time in µs and of each counter."""
    runs = {}
    for path in paths:
        for b in json.loads(Path(path).read_text())["benchmarks"]:
            run = {"us": b["real_time"] * TIME_SCALE[b["time_unit"]]}
            run.update({c: b[c] for c in ("budget_us", "paints", "thread_cpu_us") if c in b})
            runs.setdefault(name_of(b), []).append(run)
    return {name: {key: statistics.median(run[key] for run in rounds) for key in rounds[0]}
            for name, rounds in runs.items()}


def ms(us):
    return f"{us / 1000:.2f} ms"


def verdict(ok):
    return "met" if ok else "**missed**"


def main():
    results = Path(sys.argv[1])
    machine = dict(line.split(": ", 1) for line in
                   (results / "machine.txt").read_text().splitlines() if ": " in line)
    print(f"Run of {machine.get('date')} on {machine.get('Model name', '?').strip()}, nproc "
          f"{machine.get('nproc')}, load average {machine.get('load average')} at the start, "
          f"commit {machine.get('commit')}.\n")
    budgets = []  # (figure, this run, budget, met)
    tables = []

    model = model_medians(results / "model.json") if (results / "model.json").exists() else {}
    scales = {s: round_medians(sorted(results.glob(f"qt-{s}-*.json"))) for s in ("1x", "2x")}
    scales = {s: qt for s, qt in scales.items() if qt}
    if scales:
        rows = ["| action | on the model | updated, 1x | repainted, 1x | repainted, 2x "
                "| repainted / model (1x) | widgets repainted | waits, 1x | waits, 2x |",
                "| --- | --- | --- | --- | --- | --- | --- | --- | --- |"]
        one = scales.get("1x", {})
        for name in (scales.get("1x") or scales["2x"]):
            match = re.match(r"BM_QtUserAction/(.*)/repainted$", name)
            if not match:
                continue
            action = match.group(1)
            bare = model.get(f"BM_UserAction/{action}")
            updated = one.get(f"BM_QtUserAction/{action}/updated", {}).get("us")
            painted = {s: qt.get(name, {}).get("us") for s, qt in scales.items()}
            # What the window's thread did not spend on its own work: waiting for Qt's thread
            # pool (the raster engine's fills of 96 lines or more) and for the machine.
            waits = [ms(qt[name]["us"] - qt[name]["thread_cpu_us"]) if name in qt else "–"
                     for qt in (scales.get("1x", {}), scales.get("2x", {}))]
            rows.append(
                f"| {action} | {f'{bare:.1f} µs' if bare else '–'} "
                f"| {ms(updated) if updated else '–'} "
                f"| {ms(painted['1x']) if painted.get('1x') else '–'} "
                f"| {ms(painted['2x']) if painted.get('2x') else '–'} "
                f"| {painted['1x'] / bare if bare and painted.get('1x') else 0:.0f} "
                f"| {one.get(name, {}).get('paints', 0):.0f} | {waits[0]} | {waits[1]} |")
        tables.append(("The actions through the window", rows))
        rows = ["| dialog | 1x | 2x | budget |", "| --- | --- | --- | --- |"]
        for name in scales.get("1x") or scales["2x"]:
            if name.startswith("BM_QtDialogOpen/"):
                times = [ms(qt[name]["us"]) if name in qt else "–" for qt in
                         (scales.get("1x", {}), scales.get("2x", {}))]
                budget = (scales.get("1x") or scales["2x"])[name]["budget_us"]
                rows.append(f"| {name.removeprefix('BM_QtDialogOpen/')} | {times[0]} | {times[1]} "
                            f"| {ms(budget)} |")
        tables.append(("The dialogs, from their making to their first paint", rows))
        for scale, qt in scales.items():
            actions = [(entry["us"], name) for name, entry in qt.items()
                       if name.endswith("/repainted")]
            slowest, which = max(actions)
            budget = qt[which]["budget_us"]
            over = sum(1 for time, name in actions if time >= qt[name]["budget_us"])
            budgets.append((f"every action with its repaint, {scale}",
                            f"slowest {ms(slowest)} ({which.split('/')[1]}/"
                            f"{which.split('/')[2]}; {slowest / budget:.2f} of the budget), "
                            f"{over} of {len(actions)} over",
                            f"< {ms(budget)}", over == 0))
            for name, entry in qt.items():
                if name.startswith("BM_QtDialogOpen/"):
                    budgets.append((f"dialog {name.removeprefix('BM_QtDialogOpen/')}, {scale}",
                                    f"{ms(entry['us'])} ({entry['us'] / entry['budget_us']:.2f} "
                                    "of the budget)", f"< {ms(entry['budget_us'])}",
                                    entry["us"] < entry["budget_us"]))

    if (results / "callgrind.tsv").exists():
        runs = {}
        for line in (results / "callgrind.tsv").read_text().splitlines():
            name, count = line.split("\t")[:2]
            runs.setdefault(name, []).append(int(count))
        if "qt_baseline_full" in runs and "tickwright" in runs:
            ref = statistics.median(runs["qt_baseline_full"])
            value = statistics.median(runs["tickwright"])
            budgets.append(("window start, instructions of the main thread to the first paint, "
                            "against `qt_baseline_full`",
                            f"{value / 1e6:.1f} M against {ref / 1e6:.1f} M: {value / ref:.3f}",
                            f"≤ {START_RATIO_BUDGET}", value / ref <= START_RATIO_BUDGET))

    cli = sorted(results.glob("cli-*.json"))
    if cli:
        rounds = [{r["command"]: statistics.median(r["times"]) * 1000
                   for r in json.loads(p.read_text())["results"]} for p in cli]
        rows = ["| command | median | ratio to /bin/true |", "| --- | --- | --- |"]
        for command in rounds[0]:
            median = statistics.median(r[command] for r in rounds)
            ratio = statistics.median(r[command] / r["/bin/true"] for r in rounds)
            rows.append(f"| `{command}` | {median:.2f} ms | {ratio:.2f} |")
            if command == "tickwright-cli --version":
                budgets.append(("`tickwright-cli --version`, whole process, against `/bin/true`",
                                f"{median:.2f} ms: {ratio:.2f}", f"≤ {DRIVER_RATIO_BUDGET}",
                                ratio <= DRIVER_RATIO_BUDGET))
        tables.append((f"The driver, whole process ({len(rounds)} rounds)", rows))

    print("### Budgets\n")
    print("| figure | this run | budget | |")
    print("| --- | --- | --- | --- |")
    for figure, value, goal, ok in budgets:
        print(f"| {figure} | {value} | {goal} | {verdict(ok)} |")
    for title, rows in tables:
        print(f"\n### {title}\n")
        print("\n".join(rows))


if __name__ == "__main__":
    main()
