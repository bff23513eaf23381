#!/usr/bin/env python3
"""Writes the seed corpora of the whole-run harnesses into fuzz/corpus/ from what the
tools of a build make: games from mkgame, the files a few real runs of orbitax leave,
and ORBITAX.HST / MISSION.INI saved by oxconfig.

    python3 fuzz/make_seeds.py [BUILD]      (BUILD defaults to build)

The games are those of SmallGame in fuzz/game_support.h (mkgame --seed 7 --planets 40
--ships 60 --minefields 10, for HOST, HOST999 and HOST.SRACE); each seed of game_phase
is a set of patches that turns such a game into another game mkgame writes."""
import os
import shutil
import struct
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build"))
CORPUS = os.path.join(ROOT, "fuzz", "corpus")

GAME_FILES = ["PDATA.HST", "SHIP.HST", "SHIPXY.HST", "BDATA.HST", "MINES.HST", "XYPLAN.HST",
              "GEN.HST", "HCONFIG.HST", "GREY.HST", "NEXTTURN.HST", "RACE.NM", "PLANET.NM",
              "BEAMSPEC.DAT", "TORPSPEC.DAT", "ENGSPEC.DAT", "HULLSPEC.DAT", "TRUEHULL.DAT", "FRIDAY.HST",
              "MESSPNT.TMP", "MESS.TMP"]
KIND_OPTIONS = [[], ["--host", "999"], ["--host", "SRACE"]]
SMALL = ["--seed", "7", "--planets", "40", "--ships", "60", "--minefields", "10"]
SWITCH_OFFSETS = ([8 + 2 * i for i in range(14)] + [38, 40, 42, 44] +
                  [194, 196, 198, 200, 202, 204, 208, 210, 212, 214, 216, 220, 222, 246, 248] +
                  list(range(250, 282, 2)))
SWITCH_BYTES = (len(SWITCH_OFFSETS) + 7) // 8

work = tempfile.mkdtemp(prefix="oxseeds-")


def mkgame(name, *options):
    folder = os.path.join(work, name)
    subprocess.run([os.path.join(BUILD, "mkgame"), folder, *options], check=True)
    return folder


def read(folder, name):
    path = os.path.join(folder, name)
    return open(path, "rb").read() if os.path.exists(path) else b""


def config_all_on(block):
    b = bytearray(block)
    for off in SWITCH_OFFSETS:
        b[off:off + 2] = struct.pack("<h", 1)
    b[46:48] = struct.pack("<h", 0)
    return bytes(b)


def run_orbitax(folder, runs):
    """Runs orbitax `runs` times on folder (a phase each), from an empty folder."""
    cwd = tempfile.mkdtemp(dir=work)
    for _ in range(runs):
        subprocess.run([os.path.join(BUILD, "orbitax"), folder], cwd=cwd, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)


def game_with_config_on(name, *options):
    folder = mkgame(name, *options)
    # The configuration the add-on creates, every switch on: one run makes it, the
    # folder is then laid anew with it.
    probe = mkgame(name + "-probe", *options)
    run_orbitax(probe, 1)
    block = config_all_on(read(probe, "ORBITAX.HST")[:282])
    open(os.path.join(folder, "ORBITAX.HST"), "wb").write(block)
    return folder


def write_seed(harness, name, data):
    folder = os.path.join(CORPUS, harness)
    os.makedirs(folder, exist_ok=True)
    open(os.path.join(folder, name), "wb").write(data)


def patch(index, offset, data=b"", flags=0):
    out = bytes([index | flags]) + offset.to_bytes(3, "little")
    if not flags & 0x80:
        out += struct.pack("<H", len(data)) + data
    return out


def diff_patches(base, other):
    """Patches that turn the game folder base into the game folder other."""
    out = b""
    for index, name in enumerate(GAME_FILES):
        a, b = read(base, name), read(other, name)
        if a == b:
            continue
        if not b and not os.path.exists(os.path.join(other, name)):
            out += patch(index, 0, flags=0x20 | 0x80)
            continue
        first = next((i for i in range(min(len(a), len(b))) if a[i] != b[i]), min(len(a), len(b)))
        last = max(i for i in range(max(len(a), len(b))) if i >= len(a) or i >= len(b) or a[i] != b[i])
        last = min(last, len(b) - 1)
        at = first
        while at <= last:
            end = min(last + 1, at + 60000)
            out += patch(index, at, b[at:end])
            at = end
        if len(b) < len(a):
            out += patch(index, len(b), flags=0x40 | 0x80)
    return out


def phase_head(kind, phase, step=False, keys=b"", switches=b"\xff" * SWITCH_BYTES):
    head = bytes([kind | ((phase - 1) << 2) | (0x10 if step else 0)]) + switches
    if step:
        head += bytes([len(keys)]) + keys
    return head


def game_phase_seeds():
    bases = [mkgame("base%d" % k, *SMALL, *KIND_OPTIONS[k]) for k in range(3)]
    for kind in range(3):
        for phase in (1, 2, 3):
            write_seed("game_phase", "kind%d-phase%d" % (kind, phase), phase_head(kind, phase))
    write_seed("game_phase", "step-answers", phase_head(0, 1, True, b"YNyn\r\nY\x1bNY\rn"))
    write_seed("game_phase", "switches-off", phase_head(0, 1, switches=b"\x00" * SWITCH_BYTES))
    write_seed("game_phase", "switches-half", phase_head(1, 3, switches=b"\x55" * SWITCH_BYTES))
    other = mkgame("other", "--seed", "3", "--planets", "40", "--ships", "60", "--minefields", "10")
    write_seed("game_phase", "other-game", phase_head(0, 1) + diff_patches(bases[0], other))
    write_seed("game_phase", "other-game-phase3", phase_head(0, 3) + diff_patches(bases[0], other))
    other999 = mkgame("other999", "--seed", "5", "--planets", "40", "--ships", "60", "--minefields", "10",
                      "--host", "999")
    write_seed("game_phase", "other-game-999", phase_head(1, 1) + diff_patches(bases[1], other999))
    few = mkgame("few", *SMALL, "--players", "1,2,5", "--turn", "1")
    write_seed("game_phase", "three-players", phase_head(0, 1) + diff_patches(bases[0], few))
    write_seed("game_phase", "three-players-phase3", phase_head(0, 3) + diff_patches(bases[0], few))
    quiet = mkgame("quiet", *SMALL, "--no-commands")
    write_seed("game_phase", "no-commands", phase_head(2, 1) + diff_patches(bases[2], quiet))
    write_seed("game_phase", "short-ships", phase_head(0, 1) + patch(1, 2 + 10 * 107, flags=0x40 | 0x80))
    write_seed("game_phase", "short-planets", phase_head(0, 3) + patch(0, 2 + 7 * 85 + 40, flags=0x40 | 0x80))
    write_seed("game_phase", "short-hconfig", phase_head(0, 1) + patch(7, 100, flags=0x40 | 0x80))
    write_seed("game_phase", "no-components", phase_head(0, 1) +
               b"".join(patch(i, 0, flags=0x20 | 0x80) for i in range(12, 17)))
    write_seed("game_phase", "no-names", phase_head(2, 3) + patch(10, 0, flags=0x20 | 0x80) +
               patch(11, 0, flags=0x20 | 0x80))
    return bases


def remote_seed(flags, kind=0, remote=b"", remote2=b"", expmap=b"", state=b""):
    return (bytes([flags | (kind << 4)]) + struct.pack("<HHH", len(remote), len(remote2), len(expmap)) +
            remote + remote2 + expmap + state)


def remote_files_seeds():
    game = game_with_config_on("remote", *SMALL)
    ships = read(game, "SHIP.HST")
    # Grants from the game's ships: each ship of player 1 to player 2 and back (they are
    # allies in every game mkgame writes).
    granted, controlled = [0] * 999, [0] * 999
    for s in range(60):
        record = ships[2 + 107 * s:2 + 107 * (s + 1)]
        owner = struct.unpack("<h", record[2:4])[0] if len(record) >= 4 else 0
        if owner in (1, 2):
            granted[s], controlled[s] = owner, 3 - owner
    remote2 = struct.pack("<999h", *granted) + struct.pack("<999h", *controlled)
    remote = struct.pack("<500h", *granted[:500]) + struct.pack("<500h", *controlled[:500])
    run_orbitax(game, 3)  # phases 1 to 3: the exploration maps are made
    expmap = read(game, "OXEXPMAP.HST")
    phase = lambda p: struct.pack("<h", p - 1)
    write_seed("remote_files", "grants-phase3", remote_seed(2 | 8, remote2=remote2, state=phase(3)))
    write_seed("remote_files", "grants-phase1", remote_seed(2 | 8, remote2=remote2, state=phase(1)))
    write_seed("remote_files", "grants-999", remote_seed(2 | 8, kind=1, remote2=remote2, state=phase(3)))
    write_seed("remote_files", "old-remote", remote_seed(1, remote=remote))
    write_seed("remote_files", "old-and-new", remote_seed(1 | 2 | 8, remote=remote, remote2=remote2, state=phase(3)))
    write_seed("remote_files", "short-remote2", remote_seed(2 | 8, remote2=remote2[:100], state=phase(3)))
    write_seed("remote_files", "maps-phase3", remote_seed(4 | 8, expmap=expmap, state=phase(3)))
    write_seed("remote_files", "maps-short", remote_seed(4 | 8, expmap=expmap[:500], state=phase(3)))
    write_seed("remote_files", "all-phase3", remote_seed(2 | 4 | 8, kind=2, remote2=remote2, expmap=expmap,
                                                         state=phase(3)))
    write_seed("remote_files", "state-last", remote_seed(8, state=struct.pack("<h", 32767)))
    # Found by the fuzzer: a REMOTE.HST is left as it is when the run stops before it.
    write_seed("remote_files", "old-remote-last-phase", remote_seed(1 | 4 | 8 | 0x40 | 0x80, kind=1,
                                                                    state=struct.pack("<h", 32767)))
    write_seed("remote_files", "state-beyond", remote_seed(8, state=struct.pack("<h", 3)))
    write_seed("remote_files", "state-negative", remote_seed(8, state=struct.pack("<h", -2)))
    write_seed("remote_files", "state-one-byte", remote_seed(8, state=b"\x01"))
    write_seed("remote_files", "switches-off", remote_seed(2 | 4 | 8 | 0x40 | 0x80, remote2=remote2, expmap=expmap,
                                                           state=phase(3)))


def editor_seed(flags, hst=b"", ini=b"", races=b"", script=()):
    return (bytes([flags]) + struct.pack("<H", len(hst)) + hst + struct.pack("<H", len(ini)) + ini +
            struct.pack("<H", len(races)) + races + "".join(line + "\n" for line in script).encode("latin-1"))


def editor_session_seeds():
    game = game_with_config_on("editor", *SMALL)
    races = read(game, "RACE.NM")
    run_orbitax(game, 1)
    hst = read(game, "ORBITAX.HST")
    # A MISSION.INI as oxconfig saves it, with a line of the game master's own after it.
    script = os.path.join(work, "save.txt")
    open(script, "w").write("O\n")
    env = dict(os.environ, OXCONFIG_SCRIPT=script)
    subprocess.run([os.path.join(BUILD, "oxconfig"), game], cwd=work, env=env, stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    ini = read(game, "MISSION.INI") + b"; the game master's own line\r\n"
    old = bytearray(hst)
    old[0:8] = b"1.99.900"
    seeds = {
        "ok": editor_seed(0, hst, ini, races, ["O"]),
        "cancel": editor_seed(0, hst, ini, races, ["Esc", "Enter"]),
        "alt-c": editor_seed(0, hst, ini, races, ["Enter", "9", "Enter", "Alt+C"]),
        "no-files": editor_seed(1 | 2 | 4, script=["O"]),
        "races-current": editor_seed(8, hst, ini, races, ["Tab", "Tab", "O"]),
        "stdcol": editor_seed(16, hst, ini, races, ["Down", "Enter", "5", "5", "Enter", "O"]),
        "pages": editor_seed(0, hst, ini, races, ["Tab"] * 12 + ["Left", "Right", "Home", "End", "O"]),
        "typed": editor_seed(0, hst, ini, races, ["Tab"] * 11 + ["Enter", "1", "0", "0", "Enter", "O"]),
        "select": editor_seed(0, hst, ini, races, ["S", "s", "Left", "d", "Alt+S", "F", "Alt+F", "O"]),
        "shot": editor_seed(0, hst, ini, races, ["shot x.png", "O"]),
        "old-version": editor_seed(0, bytes(old), ini, races, ["O"]),
        "short-hst": editor_seed(0, hst[:100], ini, races, ["O"]),
        "one-short": editor_seed(0, hst[:281], ini, races, ["O"]),
        "long-hst": editor_seed(0, hst + bytes(range(40)), ini, races, ["O"]),
        "empty-hst": editor_seed(0, b"", ini, races, ["O"]),
        "short-races": editor_seed(0, hst, ini, races[:300], ["O"]),
        "edit-line": editor_seed(0, hst, ini, races, ["Enter", "Backspace", "Del", "Home", "7", "End", "Enter",
                                                      "O"]),
    }
    for name, data in seeds.items():
        write_seed("editor_session", name, data)


def command_line_seeds():
    tails = {
        "empty": (0, b"", b""),
        "step": (0, b"/STEP", b"YNYNYNYNYN\r\n"),
        "step-lower": (1, b"/step ", b"y\nn\n\x1b"),
        "help": (0, b"/H", b""),
        "question": (0, b"/?", b""),
        "here": (4, b". /STEP", b"Y"),
        "slash": (8, b"./", b""),
        "stdcol": (0, b"/STDCOL", b""),
        "subfolder": (0, b"GAME/STEP /STEP", b""),
        "help-and-step": (2, b"/H /STEP", b""),
        "blanks": (0, b"   /STEP   ", b"NNNN"),
    }
    for name, (flags, tail, keys) in tails.items():
        write_seed("command_line", name, bytes([flags]) + tail + b"\xff" + keys)


try:
    game_phase_seeds()
    remote_files_seeds()
    editor_session_seeds()
    command_line_seeds()
finally:
    shutil.rmtree(work, ignore_errors=True)
