#!/usr/bin/env python3
"""Starts the game on many damaged, out-of-reach and odd stores, each made at random from a
good one, and checks every start against SQLite's own verdict on the file (read through
Python's sqlite3, not the game's code): the game starts and shows its first screen, only a
file SQLite finds damaged is moved aside (kept byte for byte), the player is told what
happened, and a file SQLite finds whole keeps every row it held.

Usage: bench/damaged-stores.py [--runs N] [--seed S] [--program PATH]
"""

import argparse
import collections
import json
import os
import random
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FILE = "store.sqlite3"
MOVED_ASIDE = "存檔已損壞，已重新開始。舊存檔移至："
CANNOT_SAVE = "無法儲存進度"
# Written by the game on the first stage, and at the start where no language (or an empty
# one) is stored; not part of the player's record under test.
GAME_KEYS = {b"isTrainingAlready", b"Language"}


def good_store(data):
    db = sqlite3.connect(os.path.join(data, FILE))
    db.execute("PRAGMA journal_mode=WAL")
    db.execute("CREATE TABLE kv(key TEXT PRIMARY KEY, value)")
    rows = [("iUserCoin", 945)] + [("k%d" % i, chr(97 + i % 26) * 100) for i in range(200)]
    db.executemany("INSERT INTO kv VALUES(?, ?)", sorted(rows))
    db.commit()
    db.close()


def overwrite(path, offset, data):
    with open(path, "r+b") as f:
        f.seek(offset)
        f.write(data)


def random_bytes(rng, n):
    return bytes(rng.getrandbits(8) for _ in range(n))


# Each maker damages a good store in `data` (made before it is called) and says whether the
# data folder is then made read-only.
def truncated(rng, path):
    os.truncate(path, rng.randrange(0, os.path.getsize(path)))


def flipped_bytes(rng, path):
    size = os.path.getsize(path)
    for _ in range(rng.randint(1, 20)):
        overwrite(path, rng.randrange(size), random_bytes(rng, 1))


def corrupt_page(rng, path):
    pages = os.path.getsize(path) // 4096
    page = rng.randrange(1, pages)
    overwrite(path, page * 4096 + rng.randrange(0, 4000), random_bytes(rng, rng.randint(1, 600)))


def damaged_header(rng, path):
    overwrite(path, rng.randrange(0, 100), random_bytes(rng, rng.randint(1, 16)))


def random_file(rng, path):
    with open(path, "wb") as f:
        f.write(random_bytes(rng, rng.choice([1, 100, 512, 4096, 16384])))


def garbage_wal(rng, path):
    with open(path + "-wal", "wb") as f:
        f.write(random_bytes(rng, rng.randint(1, 20000)))


def zero_bytes(rng, path):
    open(path, "wb").close()


def folder(rng, path):
    os.remove(path)
    os.makedirs(path)
    with open(os.path.join(path, "keep.txt"), "w") as f:
        f.write("mine")


def odd_value(rng, path):
    value = rng.choice(["'lots'", "''", "'945'", "9999999999", "2147483648", "-5",
                        "-9999999999", "2.5", "x'00ff'", "NULL", "9223372036854775807"])
    key = rng.choice(["iUserCoin", "iUserStageZone1", "iUserStageZone2", "isMusicOn",
                      "Language", "iUserChar"])
    db = sqlite3.connect(path)
    db.execute("INSERT OR REPLACE INTO kv VALUES(?, %s)" % value, (key,))
    db.commit()
    db.close()


def wrong_shape(rng, path):
    os.remove(path)
    db = sqlite3.connect(path)
    db.executescript(rng.choice([
        "CREATE TABLE kv(k TEXT PRIMARY KEY, v); INSERT INTO kv VALUES('iUserCoin', 945);",
        "CREATE TABLE t(key TEXT PRIMARY KEY, value); CREATE VIEW kv AS SELECT * FROM t;",
        "CREATE TABLE kv(key TEXT, value); INSERT INTO kv VALUES('iUserCoin', 945);",
    ]))
    db.close()


KINDS = {
    "truncated": truncated, "flipped bytes": flipped_bytes, "a corrupt page": corrupt_page,
    "a damaged header": damaged_header, "random bytes": random_file,
    "a garbage -wal": garbage_wal, "a zero-byte file": zero_bytes,
    "a folder in its place": folder, "a read-only folder": None,
    "damage in a read-only folder": random_file, "an odd value": odd_value,
    "kv of another shape": wrong_shape,
}


def verdict(data, work):
    """SQLite's verdict on a copy of the store: (damaged, rows) where rows is every row of a
    whole file and damaged is None for a file SQLite refuses without calling it damaged. A
    folder or nothing at all is no damage."""
    path = os.path.join(data, FILE)
    if not os.path.isfile(path):
        return False, {}
    copy = os.path.join(work, "verdict")
    shutil.rmtree(copy, ignore_errors=True)
    os.makedirs(copy)
    for suffix in ("", "-wal"):
        if os.path.exists(path + suffix):
            shutil.copyfile(path + suffix, os.path.join(copy, FILE + suffix))
    try:
        db = sqlite3.connect(os.path.join(copy, FILE))
        db.text_factory = bytes  # a flipped byte in a text is no damage to the file
        check = db.execute("PRAGMA quick_check").fetchall()
        if check != [(b"ok",)]:
            return True, {}
        kind = db.execute("SELECT group_concat(type) FROM sqlite_master "
                          "WHERE name = 'kv' COLLATE NOCASE").fetchone()[0]
        if kind is None:
            return False, {}
        columns = [(c[1].decode().lower(), c[5]) for c in db.execute("PRAGMA table_xinfo(kv)")]
        if kind != b"table" or sorted(columns) != [("key", 1), ("value", 0)]:
            return True, {}
        rows = dict(db.execute("SELECT key, value FROM kv"))
        db.close()
        return False, rows
    except sqlite3.DatabaseError as error:
        # Only what SQLite calls corrupt or not a database is damage; any other refusal (a
        # format it does not know) leaves a file that may be fine for another build.
        code = getattr(error, "sqlite_errorcode", sqlite3.SQLITE_CORRUPT) & 0xFF
        if code in (sqlite3.SQLITE_CORRUPT, sqlite3.SQLITE_NOTADB):
            return True, {}
        return None, {}


def rows_after(data):
    try:
        db = sqlite3.connect("file:%s?mode=ro" % os.path.join(data, FILE), uri=True)
        db.text_factory = bytes
        rows = dict(db.execute("SELECT key, value FROM kv"))
        db.close()
        return rows
    except sqlite3.DatabaseError:
        return None


def run_once(rng, kind, program, work, keep, index):
    data = os.path.join(work, "data")
    shutil.rmtree(data, ignore_errors=True)
    os.makedirs(data)
    good_store(data)
    path = os.path.join(data, FILE)
    if KINDS[kind] is not None:
        KINDS[kind](rng, path)
    damaged, rows = verdict(data, work)
    original = os.path.join(work, "original")
    shutil.rmtree(original, ignore_errors=True)
    shutil.copytree(data, original, symlinks=True)
    before = open(path, "rb").read() if os.path.isfile(path) else None
    read_only = "read-only" in kind
    if read_only:
        os.chmod(data, 0o555)
    dump = os.path.join(work, "scene.json")
    events = os.path.join(work, "e.jsonl")
    for name in (dump, events):
        if os.path.exists(name):
            os.remove(name)
    with open(os.path.join(work, "s.txt"), "w") as f:
        f.write("frames 5\ndump %s\n" % dump)
    command = [program, "--headless", "--stage", "1:1", "--script", os.path.join(work, "s.txt"),
               "--events", events, "--data-dir", data]
    if read_only and os.geteuid() == 0:
        command = ["setpriv", "--bounding-set", "-dac_override,-dac_read_search,-fowner"] + command
    started = time.monotonic()
    status = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                            timeout=120).returncode
    seconds = time.monotonic() - started
    if read_only:
        os.chmod(data, 0o755)

    faults = []
    log = open(events, encoding="utf-8").read() if os.path.exists(events) else ""
    if status != 0 or '"name":"GameScene"' not in log or not os.path.exists(dump):
        faults.append("did not start (exit %d)" % status)
    asides = sorted(n for n in os.listdir(data) if n.startswith(FILE + ".damaged-")
                    and not n.endswith(("-wal", "-shm")))
    boxes = [json.loads(line)["text"] for line in log.splitlines()
             if '"type":"message_box"' in line]
    if damaged and read_only:
        # Nothing can be moved in a read-only folder: the file stays, the run is in memory.
        if asides or len([b for b in boxes if b.startswith(CANNOT_SAVE)]) != 1:
            faults.append("damaged in a read-only folder, but moved or not told")
        if open(path, "rb").read() != before:
            faults.append("a store that could not be used was changed")
    elif damaged:
        if len(asides) != 1:
            faults.append("damaged, but %d file(s) moved aside" % len(asides))
        else:
            aside = os.path.join(data, asides[0])
            if open(aside, "rb").read() != before:
                faults.append("the file moved aside is not as it was")
            if MOVED_ASIDE + aside not in boxes:
                faults.append("not told where the file went")
    else:
        if asides:
            faults.append("a whole file was moved aside")
        unreadable = damaged is None
        cannot_save = os.path.isdir(path) or read_only or unreadable
        told = [b for b in boxes if b.startswith(CANNOT_SAVE)]
        if cannot_save and len(told) != 1:
            faults.append("not told that progress cannot be saved")
        if not cannot_save and boxes:
            faults.append("told something for a whole file: %s" % boxes)
        # A file too short to hold a page is an empty store to SQLite; it has no rows to keep.
        after = rows_after(data) if rows else {}
        if after is None:
            faults.append("the store cannot be read after the run")
        else:
            lost = [k for k, v in rows.items() if k not in GAME_KEYS and after.get(k) != v]
            if lost:
                faults.append("%d good row(s) lost or changed" % len(lost))
        if (read_only or unreadable) and open(path, "rb").read() != before:
            faults.append("a store that could not be used was changed")
    if faults and keep:
        shutil.copytree(original, os.path.join(keep, "run-%d" % index))
        shutil.copyfile(events, os.path.join(keep, "run-%d.events" % index))
    return damaged, faults, seconds


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=550)
    parser.add_argument("--seed", type=int, default=None)
    parser.add_argument("--program", default=os.path.join(ROOT, "build", "app", "larkspan"))
    parser.add_argument("--keep", help="copy the data folder of each faulty start here")
    args = parser.parse_args()
    seed = args.seed if args.seed is not None else random.randrange(1 << 31)
    print("seed %d (replay with --seed %d)" % (seed, seed))
    rng = random.Random(seed)
    env_work = tempfile.mkdtemp(prefix="larkspan-damage-")
    os.environ.setdefault("SDL_VIDEODRIVER", "dummy")
    os.environ.setdefault("SDL_AUDIODRIVER", "dummy")
    # The notices are read in traditional Chinese, a fresh store's language on such a desktop.
    os.environ.pop("LC_ALL", None)
    os.environ["LC_MESSAGES"] = "zh_TW.UTF-8"
    # runs, found damaged, refused as unreadable, faults
    per_kind = collections.defaultdict(lambda: [0, 0, 0, 0])
    failures = []
    total_seconds = 0.0
    kinds = list(KINDS)
    try:
        for i in range(args.runs):
            kind = kinds[i % len(kinds)]
            damaged, faults, seconds = run_once(rng, kind, args.program, env_work, args.keep, i)
            total_seconds += seconds
            counts = per_kind[kind]
            counts[0] += 1
            counts[1] += 1 if damaged else 0
            counts[2] += 1 if damaged is None else 0
            if faults:
                counts[3] += 1
                failures.append("run %d (%s): %s" % (i, kind, "; ".join(faults)))
    finally:
        shutil.rmtree(env_work, ignore_errors=True)
    print("| damage | starts | SQLite finds damaged | SQLite refuses otherwise | faults |")
    print("| --- | --- | --- | --- | --- |")
    for kind in kinds:
        runs, damaged, refused, faulty = per_kind[kind]
        print("| %s | %d | %d | %d | %d |" % (kind, runs, damaged, refused, faulty))
    print("%d starts, %d with a fault, %.0f ms a start on average" %
          (args.runs, len(failures), 1000 * total_seconds / max(1, args.runs)))
    for failure in failures[:20]:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
