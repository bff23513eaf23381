#!/usr/bin/env python3
"""Checks that two builds of the add-on leave the same files after a turn.

Each benchmark game (scripts/bench.py) is generated once, in its steady state; then a
whole turn (phases 1, 2 and 3) is run on a copy of it by the old build and, in the same
folder path, by the new build, both with the same ORBITAX_SEED. Every file of the two
folders must hold the same bytes; only the clock's date and time and the free-memory
figure in the two logs may differ. The old build runs twice: a game whose two old runs
differ cannot be compared and is reported as such.

usage: same_turn.py NEW-BUILD (OLD-BUILD | --old-rev REV) [--only NAME,...]
  --old-rev REV  builds that revision of this repository (git archive) into build-old-REV
"""
import argparse
import os
import re
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bench  # noqa: E402

LOGS = ("HOST.LOG", "ORBIXERR.LOG")
MASKS = [(re.compile(rb"\d\d-\d\d-\d{4}"), b"MM-DD-YYYY"), (re.compile(rb"\d\d:\d\d:\d\d"), b"HH:MM:SS"),
         (re.compile(rb"(memory\s*:?\s*\(?\s*)-?\d+"), rb"\1N"), (re.compile(rb"(\( .*?)-?\d+( bytes\.\))"), rb"\1N\2")]


def build_revision(rev, jobs):
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = os.path.join(root, f"build-old-{rev}")
    src = out + "-src"
    if not os.path.exists(os.path.join(out, "orbitax")):
        shutil.rmtree(src, ignore_errors=True)
        os.makedirs(src)
        archive = subprocess.run(["git", "-C", root, "archive", rev], check=True, stdout=subprocess.PIPE).stdout
        subprocess.run(["tar", "-x", "-C", src], input=archive, check=True)
        subprocess.run(["cmake", "-S", src, "-B", out, "-DCMAKE_BUILD_TYPE=Release", "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG"],
                       check=True, stdout=subprocess.DEVNULL)
        subprocess.run(["cmake", "--build", out, f"-j{jobs}", "--target", "orbitax"], check=True, stdout=subprocess.DEVNULL)
    return out


def snapshot(folder):
    files = {}
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        if name.startswith(".") or not os.path.isfile(path):
            continue
        with open(path, "rb") as f:
            data = f.read()
        if name.upper() in LOGS:
            for pattern, repl in MASKS:
                data = pattern.sub(repl, data)
        files[name] = data
    return files


def turn(orbitax, pristine, work):
    shutil.rmtree(work, ignore_errors=True)
    shutil.copytree(pristine, work)
    env = dict(os.environ, ORBITAX_SEED="20261226")
    for _ in range(3):
        subprocess.run([orbitax, bench.dos_path(work)], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, env=env, check=False)
    return snapshot(work)


def differences(a, b):
    out = []
    for name in sorted(set(a) | set(b)):
        if name not in a or name not in b:
            out.append(f"{name}: only in the {'new' if name in b else 'old'} run")
        elif a[name] != b[name]:
            first = next((i for i, (x, y) in enumerate(zip(a[name], b[name])) if x != y), min(len(a[name]), len(b[name])))
            out.append(f"{name}: differs from byte {first} ({len(a[name])} and {len(b[name])} bytes)")
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("new")
    ap.add_argument("old", nargs="?")
    ap.add_argument("--old-rev")
    ap.add_argument("--only", default="")
    ap.add_argument("--jobs", default=os.environ.get("JOBS", "3"))
    args = ap.parse_args()
    if not args.old and not args.old_rev:
        ap.error("an old build or --old-rev is needed")
    new = os.path.abspath(args.new)
    old = os.path.abspath(args.old) if args.old else build_revision(args.old_rev, args.jobs)
    root = os.path.join(new, "same-turn-games")
    os.makedirs(root, exist_ok=True)
    only = [s.strip() for s in args.only.split(",") if s.strip()]
    failed = 0
    for name, options in bench.games():
        if only and name not in only:
            continue
        pristine = bench.prepare(new, root, name, options)
        work = pristine + "-turn"
        first = turn(os.path.join(old, "orbitax"), pristine, work)
        again = turn(os.path.join(old, "orbitax"), pristine, work)
        if differences(first, again):
            print(f"{name}: the old build differs from itself, not compared: {differences(first, again)[0]}")
            continue
        diff = differences(first, turn(os.path.join(new, "orbitax"), pristine, work))
        print(f"{name}: {'same bytes in all ' + str(len(first)) + ' files' if not diff else 'DIFFERENT'}")
        for line in diff:
            print("   " + line)
        failed += bool(diff)
        shutil.rmtree(work, ignore_errors=True)
        shutil.rmtree(pristine, ignore_errors=True)
    print(f"{failed} of the games differ" if failed else "every game: the same bytes after a turn")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
