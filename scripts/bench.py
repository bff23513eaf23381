#!/usr/bin/env python3
"""The whole-turn benchmark of the add-on (make bench).

Generates the benchmark games with mkgame, brings each to a steady state with one
warm-up turn, then measures, alternately in the same run, the floor (copying the game
folder with cp -r: every byte read and written once) and a turn (the three phases, each
a run of orbitax with the folder upper-cased as the host's hooks pass it). Prints the
medians of each phase, the turn, the floor and the ratio turn/floor for every game, the
growth of the cost from 1/8 to the full size, the worst phase of the hostile inputs, and
one summary line for the largest default game.

usage: bench.py BUILD-FOLDER [--reps N] [--budget SECONDS] [--only NAME,...] [--json FILE]
"""
import argparse
import json
import math
import os
import shutil
import statistics
import subprocess
import sys
import time

SCALES = [("1/8", 0.125), ("1/4", 0.25), ("1/2", 0.5), ("1", 1.0)]


def games():
    """(name, mkgame options) of every benchmark game, in the order printed."""
    out = []
    for label, _ in SCALES:
        out.append((f"default {label}", ["--scale", label]))
    for label, f in SCALES:
        out.append((f"busy {label}", ["--scale", label, "--all-switches", "--orders", str(round(11000 * f))]))
    out += [
        ("all switches", ["--scale", "1", "--all-switches"]),
        ("extended missions", ["--scale", "1", "--all-switches", "--missions", "extended"]),
        ("sweep everything", ["--scale", "1", "--all-switches", "--missions", "sweep"]),
        ("waypoint flood", ["--scale", "1", "--all-switches", "--waypoint-flood", "3300"]),
        ("unknown flood", ["--scale", "1", "--unknown-flood", "33000"]),
    ]
    return out


# What the add-on keeps between turns: carried from the warm-up turn into the measured game
# (the error log and the EXTERN file too: a game in play has them, and phase 1 rewrites
# them rather than creating them).
ADDON_STATE = ("ORBITAX.HST", "OLDORBIX.HST", "OXEXPMAP.HST", "REMOTE2.HST", "ORBIXERR.LOG", "XTERNCMD.EXT")


def slug(name):
    return name.replace(" ", "-").replace("/", "of")


def dos_path(folder):
    return folder.upper() + "\\"


def run_phase(orbitax, folder):
    start = time.perf_counter()
    subprocess.run([orbitax, dos_path(folder)], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, check=False)
    return time.perf_counter() - start


def copy_folder(source, target):
    start = time.perf_counter()
    subprocess.run(["cp", "-r", source, target], check=True)
    return time.perf_counter() - start


def prepare(build, root, name, options):
    """The game in its steady state: generated, one turn run, the add-on's state kept."""
    pristine = os.path.join(root, slug(name))
    warm = pristine + "-warm"
    for f in (pristine, warm):
        shutil.rmtree(f, ignore_errors=True)
    subprocess.run([os.path.join(build, "mkgame"), pristine] + options, check=True)
    shutil.copy(os.path.join(build, "data", "LANG.PLN"), os.path.join(pristine, "LANG.PLN"))
    shutil.copytree(pristine, warm)
    for _ in range(3):
        run_phase(os.path.join(build, "orbitax"), warm)
    for entry in os.listdir(warm):
        if entry.upper() in ADDON_STATE or (entry.upper().startswith("XYPLAN") and entry.upper().endswith(".DAT")):
            shutil.copy(os.path.join(warm, entry), os.path.join(pristine, entry))
    shutil.rmtree(warm)
    return pristine


def measure(build, pristine, reps, budget):
    orbitax = os.path.join(build, "orbitax")
    floor, phases = [], [[], [], []]
    work, copy = pristine + "-turn", pristine + "-floor"
    began = time.perf_counter()
    for r in range(reps):
        shutil.rmtree(copy, ignore_errors=True)
        floor.append(copy_folder(pristine, copy))
        shutil.rmtree(work, ignore_errors=True)
        shutil.copytree(pristine, work)
        for p in range(3):
            phases[p].append(run_phase(orbitax, work))
        if time.perf_counter() - began > budget and r + 1 >= 1:
            break
    for f in (work, copy):
        shutil.rmtree(f, ignore_errors=True)
    ms = lambda v: 1000 * statistics.median(v)
    turns = [a + b + c for a, b, c in zip(*phases)]
    return {"phases": [ms(p) for p in phases], "turn": ms(turns), "floor": ms(floor), "runs": len(floor)}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("--reps", type=int, default=int(os.environ.get("BENCH_REPS", "5")))
    ap.add_argument("--budget", type=float, default=float(os.environ.get("BENCH_BUDGET", "40")))
    ap.add_argument("--only", default=os.environ.get("BENCH_ONLY", ""))
    ap.add_argument("--json", default="")
    args = ap.parse_args()
    build = os.path.abspath(args.build)
    root = os.path.join(build, "bench-games")
    os.makedirs(root, exist_ok=True)
    only = [s.strip() for s in args.only.split(",") if s.strip()]
    results = {}
    print(f"{'game':<20} {'phase 1':>10} {'phase 2':>10} {'phase 3':>10} {'turn':>10} {'floor':>8} {'turn/floor':>11} runs")
    print(f"{'':<20} {'ms':>10} {'ms':>10} {'ms':>10} {'ms':>10} {'ms':>8}")
    for name, options in games():
        if only and name not in only:
            continue
        pristine = prepare(build, root, name, options)
        r = measure(build, pristine, args.reps, args.budget)
        r["ratio"] = r["turn"] / r["floor"]
        r["phase ratios"] = [p / r["floor"] for p in r["phases"]]
        results[name] = r
        p1, p2, p3 = r["phases"]
        print(f"{name:<20} {p1:>10.1f} {p2:>10.1f} {p3:>10.1f} {r['turn']:>10.1f} {r['floor']:>8.2f} "
              f"{'x' + format(r['ratio'], '.0f'):>11} {r['runs']}", flush=True)
        shutil.rmtree(pristine, ignore_errors=True)
    print()
    for series in ("default", "busy"):
        small, full = results.get(f"{series} 1/8"), results.get(f"{series} 1")
        if small and full:
            grow = lambda a, b: math.log(b / a) / math.log(8) if a > 0 and b > 0 else float("nan")
            print(f"growth 1/8 -> full, {series}: turn exponent {grow(small['turn'], full['turn']):.2f}, "
                  f"phase 1 exponent {grow(small['phases'][0], full['phases'][0]):.2f}")
    hostile = ("sweep everything", "waypoint flood", "unknown flood", "extended missions", "busy 1")
    worst = [(max(results[n]["phase ratios"]), n, results[n]["phase ratios"].index(max(results[n]["phase ratios"])) + 1)
             for n in hostile if n in results]
    if worst:
        ratio, name, phase = max(worst)
        print(f"worst phase/floor of the players' inputs: x{ratio:.0f} ({name}, phase {phase})")
    if "default 1" in results:
        print(f"turn/floor ratio: {results['default 1']['ratio']:.1f}")
    if args.json:
        with open(args.json, "w") as f:
            json.dump(results, f, indent=1)
    return 0


if __name__ == "__main__":
    sys.exit(main())
