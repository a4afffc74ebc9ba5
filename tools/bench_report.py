#!/usr/bin/env python3
"""Turns the raw results of tools/bench.sh into the tables of docs/BENCHMARKS.md.

Usage: bench_report.py RESULTS_DIR  (prints Markdown)

Every figure is a median and stands beside a reference measured in the same run: the model's
actions beside one recalculation, the Qt window's beside the same action on the bare model,
the driver beside its own --version and /bin/true, the window program beside qt_baseline_full.
The first table gathers the figures that have a target, each with its ratio.
"""

import io
import json
import re
import statistics
import sys
from pathlib import Path

MODEL_ACTION_BUDGET_US = 50
RECALC_BUDGET_US = 10
QT_ACTION_BUDGET_US = 400
QT_REPAINT_BUDGET_US = 2000
# An action started on the model behind the window, against the same action on its widget.
QT_MODEL_START_RATIO_BUDGET = 1.10
CLI_BUDGET_MS = 10
CLI_VERSION_RATIO_BUDGET = 1.5
MAP_RATIO_BUDGET = 1.05
PAINT_RATIO_BUDGET = 1.03
INSTRUCTION_RATIO_BUDGET = 1.05
RSS_BUDGET_MIB = 5

# (figure, value, target, met) rows of the first table, filled by the other tables.
TARGETS = []


def target(figure, value, goal, ok):
    TARGETS.append((figure, value, goal, ok))


COUNTERS = ("paints", "kpx", "widget_us")
TIME_SCALE = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}


def medians(path):
    """name -> median real time in µs, from a Google Benchmark JSON file with aggregates."""
    data = json.loads(Path(path).read_text())
    result = {}
    for bench in data["benchmarks"]:
        if bench.get("aggregate_name") != "median":
            continue
        name = re.sub(r"/manual_time$", "", bench["run_name"])
        entry = {"us": bench["real_time"] * TIME_SCALE[bench["time_unit"]]}
        for counter in COUNTERS:
            if counter in bench:
                entry[counter] = bench[counter]
        result[name] = entry
    return result


def round_medians(paths):
    """name -> the median over rounds of its real time in µs and of its counters, from Google
    Benchmark JSON files of one run of each benchmark."""
    runs = {}
    for path in paths:
        for bench in json.loads(Path(path).read_text())["benchmarks"]:
            if bench.get("run_type", "iteration") != "iteration":
                continue
            name = re.sub(r"/manual_time$", "", bench["run_name"])
            run = {"us": bench["real_time"] * TIME_SCALE[bench["time_unit"]]}
            run.update({c: bench[c] for c in COUNTERS if c in bench})
            runs.setdefault(name, []).append(run)
    return {name: {key: statistics.median(run[key] for run in rounds)
                   for key in rounds[0]}
            for name, rounds in runs.items()}


def us(value):
    return f"{value:,.2f} µs" if value < 10 else f"{value:,.1f} µs" if value < 100 else f"{value:,.0f} µs"


def verdict(ok):
    return "met" if ok else "**missed**"


def model_tables(model, out):
    recalc = model["BM_Recalculate_DefaultsPreloadChanged"]["us"]
    print("### Recalculation (control model)\n", file=out)
    print("| benchmark | median | target | |", file=out)
    print("| --- | --- | --- | --- |", file=out)
    for name, label in (
        ("BM_Recalculate_DefaultsPreloadChanged",
         "`Recalculate` + `TextOutput`, defaults, preload changed (all results and listings change)"),
        ("BM_Recalculate_Defaults", "`Recalculate` + `TextOutput`, defaults, nothing changed"),
        ("BM_TextOutput_Defaults", "`TextOutput` alone, nothing changed"),
    ):
        value = model[name]["us"]
        print(f"| {label} | {us(value)} | < {RECALC_BUDGET_US} µs | {verdict(value < RECALC_BUDGET_US)} |",
              file=out)
    slowest = max(model[name]["us"] for name in model if name.startswith("BM_UserAction/"))
    target("slowest user action through the control model, cascades included",
           f"{us(slowest)} ({slowest / recalc:.1f} recalculations)",
           f"< {MODEL_ACTION_BUDGET_US} µs", slowest < MODEL_ACTION_BUDGET_US)
    target("`Recalculate` + `TextOutput` when every result changes", us(recalc),
           f"< {RECALC_BUDGET_US} µs", recalc < RECALC_BUDGET_US)
    print(f"| start of a session (loading, defaults, first recalculation) | "
          f"{us(model['BM_SessionStart']['us'])} | – | |\n", file=out)

    print("### User actions through the control model (cascades included)\n", file=out)
    print(f"Reference: one recalculation with changed results, {us(recalc)}, in the same run.\n",
          file=out)
    print("| action | median | in recalculations | target | |", file=out)
    print("| --- | --- | --- | --- | --- |", file=out)
    for name, entry in model.items():
        if not name.startswith("BM_UserAction/"):
            continue
        value = entry["us"]
        print(f"| {name.removeprefix('BM_UserAction/')} | {us(value)} | {value / recalc:.1f} | "
              f"< {MODEL_ACTION_BUDGET_US} µs | {verdict(value < MODEL_ACTION_BUDGET_US)} |", file=out)
    print("", file=out)

    print("### Pure modules\n", file=out)
    print("| benchmark | median |", file=out)
    print("| --- | --- |", file=out)
    for name, entry in model.items():
        if name.startswith(("BM_SearchByPeriod", "BM_FormatPattern", "BM_BuildListings")):
            print(f"| {name} | {us(entry['us'])} |", file=out)
    print("", file=out)


def qt_table(qt, model, out):
    print("### The same actions through the Qt window (offscreen platform)\n", file=out)
    print("*updated*: from the action on the widget until every widget shows the new state and the "
          "listing in view holds its new text; *repainted*: also the turn of the event loop that "
          "lays out and repaints the window. The reference is the same action on the bare model in "
          "the same run (model column, from the model benchmark).\n", file=out)
    print("*on the model*: the same action started on the control model behind the window, not on a "
          "widget, until the widgets are updated; *alternated*: the same action from its widget, "
          "timed as *updated*, in the same benchmark, run after run in turn with the one on the "
          "model, so that both are timed at the same moments; the ratio is the one on the model to "
          "*alternated*.\n", file=out)
    print("| action | model | updated | updated / model | repainted | widgets repainted | area (kpx) "
          "| on the model | alternated | on the model / alternated |", file=out)
    print("| --- | --- | --- | --- | --- | --- | --- | --- | --- | --- |", file=out)
    slowest = (0.0, "")
    slowest_repaint = (0.0, "")
    over = 0
    count = 0
    for name, entry in qt.items():
        match = re.match(r"BM_QtUserAction/(.*)/updated$", name)
        if not match:
            continue
        action = match.group(1)
        updated = entry["us"]
        repainted = qt.get(f"BM_QtUserAction/{action}/repainted", {})
        bare = model.get(f"BM_UserAction/{action}", {}).get("us")
        ratio = f"{updated / bare:.0f}" if bare else "–"
        from_model = qt.get(f"BM_QtModelAction/{action}", {})
        started = from_model.get("us")
        alternated = from_model.get("widget_us")
        if started and alternated:
            from_model = f"{us(started)} | {us(alternated)} | {started / alternated:.2f}"
        else:
            from_model = "– | – | –"
        print(f"| {action} | {us(bare) if bare else '–'} | {us(updated)} | {ratio} | "
              f"{us(repainted['us']) if repainted else '–'} | {repainted.get('paints', 0):.0f} | "
              f"{repainted.get('kpx', 0):.0f} | {from_model} |", file=out)
        slowest = max(slowest, (updated, action))
        if repainted:
            count += 1
            over += repainted["us"] >= QT_REPAINT_BUDGET_US
            slowest_repaint = max(slowest_repaint, (repainted["us"], action))
        if action.startswith("ResetValues") and started and alternated:
            target(f"\"Reset values\" started on the model behind the window "
                   f"(`BM_QtModelAction/{action}`), against the same from its button, the two "
                   f"in turn in one benchmark",
                   f"{us(started)} against {us(alternated)}: {started / alternated:.2f}",
                   f"≤ {QT_MODEL_START_RATIO_BUDGET:.2f}",
                   started / alternated <= QT_MODEL_START_RATIO_BUDGET)
    if slowest[1]:
        target("slowest action through the Qt window until the widgets are updated",
               f"{us(slowest[0])} ({slowest[1]})", f"< {QT_ACTION_BUDGET_US} µs",
               slowest[0] < QT_ACTION_BUDGET_US)
    if count:
        target("the same actions including the repaint",
               f"slowest {us(slowest_repaint[0])} ({slowest_repaint[1]}), {over} of {count} "
               f"at {QT_REPAINT_BUDGET_US / 1000:.0f} ms or more",
               f"every action < {QT_REPAINT_BUDGET_US / 1000:.0f} ms", over == 0)
    if "BM_QtWindowStart/iterations:20" in qt:
        print(f"\nBuilding, loading and showing the window in the process, to its first paint "
              f"(offscreen): {qt['BM_QtWindowStart/iterations:20']['us'] / 1000:.1f} ms.", file=out)
    print("", file=out)


def cli_table(paths, actions, out):
    """The whole-process times from hyperfine: each path is one round, in which every command ran
    a few times within the same fraction of a second. A command's time is the median over the
    rounds of its median in each; its ratios are the medians over the rounds of the ratios within
    each round, so that a slow spell of the machine weighs on both sides of a ratio alike."""
    rounds = [json.loads(Path(path).read_text())["results"] for path in paths]
    commands = [result["command"] for result in rounds[0]]

    def times_ms(results, command):
        return [t * 1000 for t in next(r for r in results if r["command"] == command)["times"]]

    def round_median(results, command):
        return statistics.median(times_ms(results, command))

    def median_of(command):
        return statistics.median(round_median(results, command) for results in rounds)

    def ratio(command, to):
        return statistics.median(round_median(results, command) / round_median(results, to)
                                 for results in rounds)

    def least(command):
        return min(min(times_ms(results, command)) for results in rounds)

    ref = commands[0]
    true = "/bin/true" if "/bin/true" in commands else None
    print("### tickwright-cli, whole process (hyperfine)\n", file=out)
    print(f"{len(rounds)} rounds; in each, every command ran "
          f"{len(rounds[0][0]['times'])} times in turn with the others. Median: the median over "
          "the rounds of each round's median; the ratios: the median over the rounds of the ratio "
          "within each round.\n", file=out)
    print(f"ACTIONS: `{actions}`\n", file=out)
    print("| command | median | min | ratio to --version | ratio to /bin/true | target | |", file=out)
    print("| --- | --- | --- | --- | --- | --- | --- |", file=out)
    for command in commands:
        median = median_of(command)
        to_true = ratio(command, true) if true else None
        if command == true:
            goal, ok = "reference", None
        elif command == ref:
            goal = f"≤ {CLI_VERSION_RATIO_BUDGET} × /bin/true"
            ok = to_true <= CLI_VERSION_RATIO_BUDGET if true else None
            if ok is not None:
                target("`tickwright-cli --version`, whole process, against `/bin/true`",
                       f"{median:.2f} ms against {median_of(true):.2f} ms: {to_true:.2f}",
                       f"≤ {CLI_VERSION_RATIO_BUDGET}", ok)
        else:
            goal, ok = f"< {CLI_BUDGET_MS} ms", median < CLI_BUDGET_MS
        print(f"| `{command}` | {median:.2f} ms | {least(command):.2f} ms | "
              f"{ratio(command, ref):.2f} | {'–' if to_true is None else f'{to_true:.2f}'} | "
              f"{goal} | {'' if ok is None else verdict(ok)} |", file=out)
    print("", file=out)


def startup_table(path, out):
    rows = [line.rstrip("\n").split("\t") for line in Path(path).read_text().splitlines()]
    header, rows = rows[0], rows[1:]
    col = {name: i for i, name in enumerate(header)}
    by_cmd = {}
    for row in rows:
        if row[col["status"]] != "ok":
            continue
        by_cmd.setdefault(row[col["cmd"]], []).append(row)

    def median_of(cmd, metric):
        values = [float(r[col[metric]]) for r in by_cmd[cmd] if r[col[metric]] not in ("-", "")]
        return statistics.median(values) if values else float("nan")

    names = {cmd: Path(rs[0][col["command"]].split()[0]).name for cmd, rs in by_cmd.items()}
    ref = "1"
    print("### The window program's start (X11 under Xvfb, startup.sh)\n", file=out)
    print("| program | runs | map ms | paint ms | peak RSS MiB | CPU ms | map ratio | paint ratio "
          "| RSS above baseline |", file=out)
    print("| --- | --- | --- | --- | --- | --- | --- | --- | --- |", file=out)
    ref_map, ref_paint = median_of(ref, "map_ms"), median_of(ref, "paint_ms")
    ref_rss = median_of(ref, "rss_kb") / 1024
    verdicts = {}
    for cmd in sorted(by_cmd, key=int):
        map_ms, paint_ms = median_of(cmd, "map_ms"), median_of(cmd, "paint_ms")
        rss = median_of(cmd, "rss_kb") / 1024
        print(f"| {names[cmd]} | {len(by_cmd[cmd])} | {map_ms:.1f} | {paint_ms:.1f} | {rss:.1f} | "
              f"{median_of(cmd, 'cpu_ms'):.1f} | {map_ms / ref_map:.2f} | {paint_ms / ref_paint:.2f} "
              f"| {rss - ref_rss:+.1f} MiB |", file=out)
        if names[cmd] == "tickwright":
            verdicts = {
                "map": map_ms / ref_map <= MAP_RATIO_BUDGET,
                "paint": paint_ms / ref_paint <= PAINT_RATIO_BUDGET,
                "rss": rss - ref_rss <= RSS_BUDGET_MIB,
            }
            target("window mapped, median of the interleaved runs, against `qt_baseline_full`",
                   f"{map_ms:.1f} ms against {ref_map:.1f} ms: {map_ms / ref_map:.2f}",
                   f"≤ {MAP_RATIO_BUDGET}", verdicts["map"])
            target("window painted, the same runs",
                   f"{paint_ms:.1f} ms against {ref_paint:.1f} ms: {paint_ms / ref_paint:.2f}",
                   f"≤ {PAINT_RATIO_BUDGET}", verdicts["paint"])
            target("peak RSS, the same runs", f"{rss:.1f} MiB against {ref_rss:.1f} MiB",
                   f"≤ baseline + {RSS_BUDGET_MIB} MiB", verdicts["rss"])
    if verdicts:
        print(f"\nTargets for tickwright: map ratio ≤ {MAP_RATIO_BUDGET}: "
              f"{verdict(verdicts['map'])}; paint ratio ≤ {PAINT_RATIO_BUDGET}: "
              f"{verdict(verdicts['paint'])}; peak RSS ≤ baseline + {RSS_BUDGET_MIB} MiB: "
              f"{verdict(verdicts['rss'])}.", file=out)
    print("", file=out)


def callgrind_table(path, out):
    runs = {}
    others = {}
    for line in Path(path).read_text().splitlines():
        fields = line.split("\t")
        runs.setdefault(fields[0], []).append(int(fields[1]))
        if len(fields) > 3:
            others.setdefault(fields[0], []).append(int(fields[3]))
    if "qt_baseline_full" not in runs or "tickwright" not in runs:
        return
    ref = statistics.median(runs["qt_baseline_full"])
    print("### Instructions to the first paint (callgrind, offscreen)\n", file=out)
    print("Main thread, from the start of the process to the end of its first repaint pass "
          "(`QWidgetRepaintManager::paintAndFlush`), on an offscreen screen of 1280 × 1024. "
          "*Other threads*: all the process's other threads over its whole run, which ends "
          "just after that paint (the window program reads the font configuration on a thread "
          "of its own, which the baseline does on its main thread); *all*: the sum.\n",
          file=out)
    print("| program | runs | instructions (M) | ratio | other threads (M) | all (M) "
          "| all, ratio |", file=out)
    print("| --- | --- | --- | --- | --- | --- | --- |", file=out)
    ref_all = ref + statistics.median(others.get("qt_baseline_full", [0]))
    for name, counts in runs.items():
        value = statistics.median(counts)
        rest = statistics.median(others.get(name, [0]))
        print(f"| {name} | {len(counts)} | {value / 1e6:.1f} | {value / ref:.3f} "
              f"| {rest / 1e6:.1f} | {(value + rest) / 1e6:.1f} "
              f"| {(value + rest) / ref_all:.3f} |", file=out)
    value = statistics.median(runs["tickwright"])
    target("window start, instructions of the main thread until the first paint (callgrind), "
           "against `qt_baseline_full`",
           f"{value / 1e6:.1f} M against {ref / 1e6:.1f} M: {value / ref:.3f}",
           f"≤ {INSTRUCTION_RATIO_BUDGET}", value / ref <= INSTRUCTION_RATIO_BUDGET)
    print("", file=out)


def actions_table(path, out):
    counts = {}
    for line in Path(path).read_text().splitlines():
        name, count = line.split("\t")
        counts[name] = int(count)
    print("### Instructions of each action through the window (callgrind, offscreen)\n", file=out)
    print("One run of each: *updated* and *repainted* as in the table of the window above, started "
          "on the widget; *on the model*: started on the control model behind the window, until "
          "the widgets are updated (its listing in view written at the next turn of the event "
          "loop, which *updated* includes).\n", file=out)
    print("| action | updated (M) | repainted (M) | on the model (M) | on the model / updated |",
          file=out)
    print("| --- | --- | --- | --- | --- |", file=out)
    for name, updated in counts.items():
        match = re.match(r"BM_QtUserAction/(.*)/updated$", name)
        if not match:
            continue
        action = match.group(1)
        repainted = counts.get(f"BM_QtUserAction/{action}/repainted")
        started = counts.get(f"BM_QtModelAction/{action}")
        print(f"| {action} | {updated / 1e6:.2f} | "
              f"{repainted / 1e6 if repainted else 0:.2f} | "
              f"{started / 1e6 if started else 0:.2f} | "
              f"{started / updated if started else 0:.2f} |", file=out)
    print("", file=out)


def idle_table(path, out):
    text = Path(path).read_text()
    print("### Idle, 2 s after start (strace -f -c, perf stat)\n", file=out)
    print("| program | system calls in 2 s | CPU time (task-clock) | context switches |", file=out)
    print("| --- | --- | --- | --- |", file=out)
    for block in text.split("### ")[1:]:
        name = block.splitlines()[0].strip()
        # strace prints no table at all when it saw no call; its total line reads
        # "% time, seconds, usecs/call, calls, [errors,] total".
        total = next((l.split() for l in block.splitlines() if l.rstrip().endswith(" total")), None)
        calls = total[3] if total else "0"
        # perf counts nothing at all for threads that were never scheduled in the interval.
        def counted(event, unit=""):
            line = next((l for l in block.splitlines() if event in l), None)
            if line is None:
                return "–"
            if "<not counted>" in line:
                return "0 (never ran)"
            return line.split()[0] + unit

        threads = len(re.findall(r"^strace: Process \d+ detached", block, re.M))
        print(f"| {name} ({threads} threads) | {calls} | {counted('task-clock', ' ms')} | "
              f"{counted('context-switches')} |", file=out)
    print("", file=out)


def main():
    results = Path(sys.argv[1])
    out = sys.stdout
    machine = (results / "machine.txt").read_text().splitlines()
    model_name = next((l.split(":", 1)[1].strip() for l in machine if l.startswith("Model name")), "?")
    print(f"Run of {next(l for l in machine if l.startswith('date:'))[6:]} on {model_name}, "
          f"nproc {next(l for l in machine if l.startswith('nproc:'))[7:]}, "
          f"load average {next(l for l in machine if l.startswith('load average:'))[14:]} at the start, "
          f"{next(l for l in machine if l.startswith('commit:'))}.\n", file=out)
    tables = io.StringIO()
    model = medians(results / "model.json") if (results / "model.json").exists() else {}
    if model:
        model_tables(model, tables)
    rounds = sorted(results.glob("qt-round-*.json"))
    if rounds:
        qt_table(round_medians(rounds), model, tables)
    elif (results / "qt.json").exists():
        qt_table(medians(results / "qt.json"), model, tables)
    cli_rounds = sorted(results.glob("cli-round-*.json")) or sorted(results.glob("cli.json"))
    if cli_rounds:
        actions = (results / "cli-actions.txt").read_text().split("=", 1)[1].strip()
        cli_table(cli_rounds, actions, tables)
    if (results / "startup.tsv").exists():
        startup_table(results / "startup.tsv", tables)
    if (results / "callgrind.tsv").exists():
        callgrind_table(results / "callgrind.tsv", tables)
    if (results / "idle.txt").exists():
        idle_table(results / "idle.txt", tables)
    if (results / "callgrind-actions.tsv").exists():
        actions_table(results / "callgrind-actions.tsv", tables)
    print("### Targets\n", file=out)
    print("| figure | this run | target | |", file=out)
    print("| --- | --- | --- | --- |", file=out)
    for figure, value, goal, ok in TARGETS:
        print(f"| {figure} | {value} | {goal} | {verdict(ok)} |", file=out)
    print("", file=out)
    out.write(tables.getvalue())


if __name__ == "__main__":
    main()
