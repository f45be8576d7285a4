#!/usr/bin/env python3
"""Kill test of the saved game on the real binary.

Plays a scripted timed game, ends the process with SIGKILL at a random moment
(sometimes a few milliseconds after a save reached the disk, sometimes between
saves), and starts it again on the same data folder, over and over.

The script is a named pipe fed in real time: a headless run steps its clock
only as far as the script's last line, so the game runs at the pace of this
test's own clock and a kill lands on a live process in mid-game instead of one
that played its whole script in a fraction of a second. The figures count the
kills of a live process (the kill signal ended it) and the kills within 10 ms
of a save (by the time of day the program logged the save at); too few of
either fails the run, as a lost or torn record does.
Every start must continue from the last save that reached the disk: its board,
tray, score, moves, placements and clock equal the record the killed run wrote
(the run logs every record it hands over), never a damaged or an older one.
A game that ended (its clock ran out, or no shape fitted) must start afresh.

    python3 tests/e2e/kill_test.py --binary build/asan/src/tessivo --kills 300 \
        --min-live 250 --min-near-save 100

Prints the figures and exits 0 when every start matched, 1 otherwise.
"""

import argparse
import json
import os
import random
import signal
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time
from datetime import datetime, timedelta, timezone

MODE = "Mode_8X8"
KEY = "gameProgress_" + MODE
SAVED = "[GameProgressTracker] saved " + KEY + ": "
ENDED = "end of game requested"
SLOTS = [190, 540, 890]
STORE_INT, STORE_STRING = 0, 2


def stored_local_date_time(moment):
    """A moment as the program stores local date-times (100 ns ticks since year 1, top bit set)."""
    ticks = int(moment.timestamp()) * 10_000_000 + 621_355_968_000_000_000
    value = ticks | (1 << 63)
    return str(value - (1 << 64))


def seed_no_daily_reward(data_dir):
    """A returning player with nothing to collect today, so no popup covers the game."""
    os.makedirs(data_dir, exist_ok=True)
    tomorrow = datetime.now().astimezone() + timedelta(days=1)
    noon = tomorrow.replace(hour=12, minute=0, second=0, microsecond=0)
    db = sqlite3.connect(os.path.join(data_dir, "prefs.sqlite"))
    db.execute("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, "
               "kind INTEGER NOT NULL, ival INTEGER, fval REAL, sval TEXT)")
    rows = [("currentSessionCount", STORE_INT, 1, None), ("lastRewardDay", STORE_INT, 1, None),
            ("lastRewardCollectionDate", STORE_STRING, None,
             stored_local_date_time(noon.astimezone(timezone.utc)))]
    db.executemany("INSERT OR REPLACE INTO prefs (key, kind, ival, sval) VALUES (?, ?, ?, ?)", rows)
    db.commit()
    db.close()


def stored_record(data_dir):
    """The saved game's text on disk, or None."""
    path = os.path.join(data_dir, "prefs.sqlite")
    db = sqlite3.connect("file:" + path + "?mode=ro", uri=True)
    try:
        row = db.execute("SELECT sval FROM prefs WHERE key = ?", (KEY,)).fetchone()
    finally:
        db.close()
    return row[0] if row else None


def forget_record(data_dir):
    """Removes the saved game, so the next start deals a fresh one."""
    db = sqlite3.connect(os.path.join(data_dir, "prefs.sqlite"))
    db.execute("DELETE FROM prefs WHERE key = ?", (KEY,))
    db.commit()
    db.close()


NEAR_SAVE = 0.010
# How far ahead of this test's clock the script's lines are written: the game may run at most
# this much ahead of real time.
LEAD = 0.3


def play_commands(rng, seconds=600.0):
    """(time, line) of one start's script: a dump of the restored game, then drags."""
    yield 0.25, "at 0.25 dump restored.json"
    t = 0.5
    while t < seconds:
        x, y = rng.randint(230, 850), rng.randint(800, 1300)
        yield t, f"at {t:.2f} drag {rng.choice(SLOTS)} 1590 {x} {y} 0.2"
        t += rng.uniform(0.3, 0.5)
    yield seconds, f"at {seconds:.2f} quit"


class PacedScript:
    """Writes the script's lines into a named pipe as this test's clock reaches them."""

    def __init__(self, path, commands):
        if os.path.exists(path):
            os.remove(path)
        os.mkfifo(path, 0o600)
        # Read and write: the open never waits for the program, and a write never fails
        # because the program was killed.
        self.fd = os.open(path, os.O_RDWR)
        self.commands = list(commands)
        self.stop = threading.Event()
        self.thread = None

    def start(self, started_at):
        def feed():
            for at, line in self.commands:
                delay = started_at + at - LEAD - time.monotonic()
                if delay > 0 and self.stop.wait(delay):
                    return
                try:
                    os.write(self.fd, (line + "\n").encode())
                except OSError:
                    return

        self.thread = threading.Thread(target=feed, daemon=True)
        self.thread.start()

    def close(self):
        self.stop.set()
        if self.thread:
            self.thread.join(timeout=5)
        os.close(self.fd)


def logged_moment(line):
    """The time of day a log line carries ("[HH:MM:SS.mmm] ..."), as seconds since midnight."""
    try:
        clock = line[1:line.index("]")]
        h, m, rest = clock.split(":")
        return int(h) * 3600 + int(m) * 60 + float(rest)
    except ValueError:
        return None


def seconds_of_day(moment):
    local = datetime.fromtimestamp(moment).astimezone()
    return local.hour * 3600 + local.minute * 60 + local.second + local.microsecond / 1e6


def find(node, path):
    for part in path.strip("/").split("/"):
        if node is None:
            return None
        children = node if isinstance(node, list) else node.get("children", [])
        node = next((c for c in children if c.get("name") == part), None)
    return node


def component(node, kind):
    if not node:
        return {}
    return next((c for c in node.get("components", []) if c.get("type") == kind), {})


def roots(dump):
    if isinstance(dump, list):
        return dump
    for key in ("roots", "nodes", "scenes"):
        if key in dump:
            value = dump[key]
            if key == "scenes":
                return [r for s in value for r in s.get("roots", [])]
            return value
    return [dump]


def restored_state(dump):
    """What the restarted game shows: the board, the tray and the counters."""
    top = roots(dump)
    panel = find(top, "/Canvas/GamePanel")
    cells = find(top, "/Canvas/GamePanel/Board/Cells")
    board = {}
    for cell in (cells or {}).get("children", []):
        block = component(cell, "Block")
        if block:
            board[(block["RowId"], block["ColumnId"])] = bool(block["isFilled"])
    tray = []
    for i in range(3):
        slot = find(top, f"/Canvas/GamePanel/Tray/Slot{i}")
        shapes = [c for c in (slot or {}).get("children", [])
                  if component(c, "BlockShape")]
        tray.append(shapes[0]["name"].replace("(Clone)", "") if shapes else "")
    score = component(panel, "ScoreManager")
    timer = component(find(top, "/Canvas/GamePanel/TimerBar"), "TimeModeProgresssBar")
    shapes = component(panel, "BlockShapesController")
    return {"board": board, "tray": tray, "score": score.get("Score"),
            "blocks": score.get("Blocks"), "timer": int(timer.get("remainingTime", -1)),
            "placed": shapes.get("totalShapesPlaced")}


def expected_state(record, side=8):
    if record is None:
        return {"board": {(r, c): False for r in range(side) for c in range(side)},
                "tray": None, "score": 0, "blocks": 0, "timer": 60, "placed": 0}
    data = json.loads(record)
    board = {}
    for r, row in enumerate(data.get("gridData", [])):
        for c, cell in enumerate(row.split(",")):
            board[(r, c)] = cell.lower().startswith("false")
    tray = [s.get("shapeName", "") for s in data.get("currentShapesInfo", [])]
    return {"board": board, "tray": tray, "score": data.get("score", 0),
            "blocks": data.get("blocks", 0), "timer": data.get("remainingTimer", 0),
            "placed": data.get("totalShapesPlaced", 0)}


def differences(shown, wanted):
    out = []
    for key in ("board", "tray", "score", "blocks", "timer", "placed"):
        if key == "tray" and wanted["tray"] is None:
            continue  # a fresh game deals what it deals
        if shown[key] != wanted[key]:
            out.append(f"{key}: shown {shown[key]!r}, saved {wanted[key]!r}")
    return out


class Run:
    """One start of the program; its output lines with the moment each arrived."""

    def __init__(self, binary, work, script, seed):
        self.lines = []
        self.saved = threading.Event()
        self.started_at = time.monotonic()
        self.proc = subprocess.Popen(
            [binary, "--headless", "--offline", "--mode", MODE, "--seed", str(seed), "--data-dir", "data",
             "--script", script, "--log-level", "debug"],
            cwd=work, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
            env={**{k: v for k, v in os.environ.items() if not k.startswith("LC_") and k != "LANG"},
                 # No reminders on, and no timers handed to, the tester's own desktop.
                 "DBUS_SESSION_BUS_ADDRESS": "unix:path=/nonexistent/tessivo-test-bus"})
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def watch_disk(self, data_dir):
        """Polls the store while the program runs: what a reader sees is only ever committed."""
        self.committed = []

        def poll():
            while self.proc.poll() is None:
                try:
                    text = stored_record(data_dir)
                except sqlite3.Error:
                    text = self.committed[-1] if self.committed else None
                if not self.committed or self.committed[-1] != text:
                    self.committed.append(text)
                time.sleep(0.003)

        self.poller = threading.Thread(target=poll, daemon=True)
        self.poller.start()

    def _read(self):
        for line in self.proc.stdout:
            self.lines.append((time.monotonic(), line.rstrip("\n")))
            if SAVED in line or ENDED in line:
                self.saved.set()  # a save to aim at, or an end after which none comes

    def saves(self):
        return [(t, line.split(SAVED, 1)[1]) for t, line in list(self.lines) if SAVED in line]

    def save_moments(self):
        """The time of day of each save, as the program logged it."""
        return [logged_moment(line) for _, line in list(self.lines) if SAVED in line]

    def kill(self):
        """Returns the moment of the kill; keeps its time of day and whether the signal ended a
        live process (rather than one that had quit by itself)."""
        alive = self.proc.poll() is None
        moment, wall = time.monotonic(), time.time()
        try:
            os.kill(self.proc.pid, signal.SIGKILL)
        except ProcessLookupError:
            alive = False  # it quit by itself
        self.proc.wait()
        self.killed_live = alive and self.proc.returncode == -signal.SIGKILL
        self.killed_wall = wall
        self.reader.join(timeout=5)
        if hasattr(self, "poller"):
            self.poller.join(timeout=5)
        return moment


def wait_for(predicate, timeout):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        if predicate():
            return True
        time.sleep(0.002)
    return False


def read_whole_json(path, timeout):
    """The file's JSON once it has been written whole; None when it never is."""
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        try:
            with open(path) as f:
                return json.load(f)
        except ValueError:
            time.sleep(0.01)
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary", required=True)
    parser.add_argument("--kills", type=int, default=100)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--keep", help="work in this folder and keep it")
    parser.add_argument("--min-live", type=int, default=0,
                        help="fail unless at least this many kills end a live process")
    parser.add_argument("--min-near-save", type=int, default=0,
                        help=f"fail unless at least this many kills land within "
                             f"{NEAR_SAVE * 1000:.0f} ms of a save")
    args = parser.parse_args()
    args.binary = os.path.abspath(args.binary)
    rng = random.Random(args.seed)
    work = args.keep or tempfile.mkdtemp(prefix="tessivo-kill-")
    os.makedirs(work, exist_ok=True)
    data = os.path.join(work, "data")
    seed_no_daily_reward(data)
    script = os.path.join(work, "play.fifo")

    figures = {"kills": 0, "live_kills": 0, "near_save": 0, "aimed_at_save": 0,
               "between_saves": 0, "saves_seen": 0,
               "disk_is_last_save": 0, "last_save_not_yet_committed": 0, "games_ended": 0,
               "deleted_after_end": 0, "fresh_after_end": 0, "fresh_starts": 0, "continued_starts": 0, "failures": 0}
    failures = []
    for i in range(args.kills + 1):
        before = stored_record(data)
        dump_file = os.path.join(work, "restored.json")
        if os.path.exists(dump_file):
            os.remove(dump_file)
        paced = PacedScript(script, play_commands(random.Random(rng.getrandbits(32))))
        run = Run(args.binary, work, script, rng.randint(1, 1 << 30))
        paced.start(run.started_at)
        # A fast machine may play the whole script before this process looks: the dump of the
        # restored game is there all the same, and killing an ended run checks the same.
        wait_for(lambda: os.path.exists(dump_file) or run.proc.poll() is not None, 60)
        if not os.path.exists(dump_file):
            run.kill()
            paced.close()
            failures.append(f"start {i}: no dump of the restored game\n" +
                            "\n".join(line for _, line in run.lines[-20:]))
            break
        dump = read_whole_json(dump_file, 10)
        if dump is None:
            run.kill()
            paced.close()
            failures.append(f"start {i}: the dump of the restored game is not JSON")
            break
        shown = restored_state(dump)
        wrong = differences(shown, expected_state(before))
        figures["continued_starts" if before else "fresh_starts"] += 1
        if wrong:
            failures.append(f"start {i} ({'continued' if before else 'fresh'}): " +
                            "; ".join(wrong))
        if i == args.kills:
            run.kill()
            paced.close()
            break

        during = rng.random() < 0.6
        run.watch_disk(data)
        if during:
            # Right after a save reached the disk, while the program goes on writing.
            run.saved.clear()
            run.saved.wait(8)
            time.sleep(rng.uniform(0.0, 0.003))
        else:
            time.sleep(rng.uniform(0.5, 4.0))
        run.kill()
        paced.close()
        figures["kills"] += 1
        figures["live_kills"] += int(run.killed_live)
        kill_of_day = seconds_of_day(run.killed_wall)
        near = any(m is not None and abs(kill_of_day - m) <= NEAR_SAVE
                   for m in run.save_moments())
        figures["near_save"] += int(near)
        # Every line was written before the kill, even one this test read after it.
        saves = run.saves()
        figures["saves_seen"] += len(saves)
        ended = any(ENDED in line for _, line in run.lines)
        figures["games_ended"] += int(ended)
        after = stored_record(data)
        if during:
            figures["aimed_at_save"] += 1
        else:
            figures["between_saves"] += 1
        if after is not None:
            try:
                json.loads(after)
            except ValueError:
                failures.append(f"kill {i}: the stored record is not JSON: {after[:80]!r}")
                continue
        # Every record the disk may hold, oldest first; a deleted record (None) after an end.
        candidates = [before] + [text for _, text in saves]
        committed = [text for text in run.committed if text is not None]
        last_committed = committed[-1] if committed else before
        rank = {text: k for k, text in enumerate(candidates)}
        if after is None and ended:
            figures["deleted_after_end"] += 1
        elif after not in rank:
            failures.append(f"kill {i}: the stored record is none the program wrote "
                            f"({len(saves)} saves this run)")
        elif last_committed in rank and rank[after] < rank[last_committed]:
            failures.append(f"kill {i}: the disk went back from save {rank[last_committed]} "
                            f"to save {rank[after]}")
        elif after == candidates[-1]:
            figures["disk_is_last_save"] += 1
        else:
            figures["last_save_not_yet_committed"] += 1
        if any(name.startswith("prefs.sqlite.corrupt") for name in os.listdir(data)):
            failures.append(f"kill {i}: the preference store was set aside as damaged")
            break
        if ended and after is not None:
            # An ended game kept for its rescue would end again at every start, with no save
            # left to kill near: the next round plays a fresh game instead.
            forget_record(data)
            figures["fresh_after_end"] += 1

    if not failures and figures["live_kills"] < args.min_live:
        failures.append(f"only {figures['live_kills']} of {figures['kills']} kills ended a live "
                        f"process; {args.min_live} wanted")
    if not failures and figures["near_save"] < args.min_near_save:
        failures.append(f"only {figures['near_save']} of {figures['kills']} kills landed within "
                        f"{NEAR_SAVE * 1000:.0f} ms of a save; {args.min_near_save} wanted")
    figures["failures"] = len(failures)
    print(json.dumps(figures, indent=1))
    for f in failures:
        print("FAIL", f)
    if not args.keep and not failures:
        subprocess.run(["rm", "-rf", work])
    else:
        print("work folder:", work)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
