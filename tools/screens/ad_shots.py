#!/usr/bin/env python3
"""Screenshots of the ads as the program draws them: the full-screen interstitial before
and after its close button appears, and the banner strip under the game, in English,
Arabic (right to left) and Japanese, at two window sizes. A private nginx on loopback
serves the ad server fixtures of tests/data/ads/www with the Lumora creative of the
content as the ad's picture.

    python3 tools/screens/ad_shots.py BUILD/src/tessivo OUT_DIR
"""
import json
import os
import pathlib
import shutil
import socket
import sqlite3
import subprocess
import sys
import tempfile
import time

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent.parent
FIXTURES = ROOT / "tests" / "data" / "ads" / "www"
LANGUAGES = tuple(os.environ.get("AD_SHOT_LANGUAGES", "EN AR JA").split())
WINDOWS = ("540x960", "720x1600")


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def start_nginx(work, port):
    www = work / "www"
    shutil.copytree(FIXTURES, www)
    subprocess.run(["rsvg-convert", "-w", "600", "-h", "900", "-o", str(www / "ads" / "creative.png"),
                    str(ROOT / "content" / "sprites" / "ads" / "lumora.svg")], check=True)
    (www / "config.json").write_text(json.dumps({"timeBetweenInterstitials": 0}))
    (work / "logs").mkdir()
    conf = work / "nginx.conf"
    conf.write_text(f"""daemon off; worker_processes 1; error_log {work}/logs/error.log; pid {work}/nginx.pid;
events {{ worker_connections 64; }}
http {{ access_log {work}/logs/access.log; client_body_temp_path {work}/cbt; proxy_temp_path {work}/pt;
  fastcgi_temp_path {work}/ft; uwsgi_temp_path {work}/ut; scgi_temp_path {work}/st;
  server {{ listen 127.0.0.1:{port}; root {www}; location = /ok {{ return 204; }} }} }}
""")
    server = subprocess.Popen(["nginx", "-p", str(work), "-c", str(conf)])
    deadline = time.time() + 10
    while time.time() < deadline:
        try:
            socket.create_connection(("127.0.0.1", port), timeout=0.2).close()
            return server
        except OSError:
            time.sleep(0.05)
    server.kill()
    raise SystemExit("nginx did not start")


def content_with_ads(work, base):
    content = work / "content"
    shutil.copytree(ROOT / "content", content)
    record = json.loads((content / "data" / "NetworkSettings.json").read_text())
    record.update({"remoteConfigUrl": f"{base}/config.json", "adRequestUrl": base + "/ads/{format}.xml",
                   "adBidUrl": base + "/bid/{slot}", "backendUrl": base, "analyticsUrl": f"{base}/ok",
                   "ntpServers": [], "nistServers": [], "ips": [], "httpTimeUrl": f"{base}/ok",
                   "webRequestUrl": f"{base}/ok", "noContentUrl": f"{base}/ok"})
    (content / "data" / "NetworkSettings.json").write_text(json.dumps(record))
    return content


def seed(data):
    data.mkdir(parents=True)
    db = sqlite3.connect(data / "prefs.sqlite")
    db.execute("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL,"
               " ival INTEGER, fval REAL, sval TEXT)")
    free = {(4, 4), (4, 0), (0, 4), (3, 3)}
    grid = [",".join("True-GridA" if (r, c) in free else "False-Pink" for c in range(9)) for r in range(9)]
    shapes = [{"isAdvanceShape": False, "shapeName": name, "shapeRotation": 0}
              for name in ("Single", "Square2", "Square2")]
    progress = {"gridData": grid, "currentShapesInfo": shapes, "score": 420, "blocks": 77}
    rows = [("currentSessionCount", 0, 1, None, None), ("tutorialShown", 0, 1, None, None),
            ("lastRewardDay", 0, 1, None, None), ("firstSession", 0, 0, None, None),
            ("lastRewardCollectionDate", 2, None, None, str(((int(time.time()) + 86400 + 62135596800)
                                                             * 10_000_000 | (1 << 63)) - (1 << 64))),
            ("gameProgress_Mode_9X9", 2, None, None, json.dumps(progress))]
    db.executemany("INSERT OR REPLACE INTO prefs VALUES (?, ?, ?, ?, ?)", rows)
    db.commit()
    db.close()


def named(node, name):
    if "scenes" in node:
        roots = [root for scene in node["scenes"] for root in scene["roots"]]
        return next((found for found in (named(root, name) for root in roots) if found), None)
    if node.get("name") == name:
        return node
    for child in node.get("children", []):
        found = named(child, name)
        if found:
            return found
    return None


class Piped:
    """The program with a named pipe as its script: its clock waits for the next line, so
    the ad's load is awaited on the server's log rather than raced by game time."""

    def __init__(self, args, cwd):
        self.cwd, self.now, self.dumps = cwd, 0.0, 0
        self.fifo = cwd / "script.fifo"
        os.mkfifo(self.fifo)
        self.log = open(cwd / "output.txt", "w")
        self.proc = subprocess.Popen(args + ["--log-level", "info", "--script", str(self.fifo)], cwd=cwd,
                                     stdout=self.log, stderr=subprocess.STDOUT)
        self.pipe = open(self.fifo, "w", buffering=1)

    def after(self, delay, command):
        self.now += delay
        self.pipe.write(f"at {self.now:.4f} {command}\n")

    def dump(self, delay):
        self.dumps += 1
        target = self.cwd / f"dump{self.dumps}.json"
        self.after(delay, f"dump {target}")
        deadline = time.time() + 120
        while time.time() < deadline:
            try:
                return json.loads(target.read_text())
            except (OSError, ValueError):
                time.sleep(0.02)
        raise SystemExit("no dump from the program")

    def quit(self):
        self.after(0.1, "quit")
        self.pipe.close()
        self.proc.wait(timeout=120)


def centre(node):
    x, y, w, h = node["rect"]
    return x + w / 2, y + h / 2


def shoot(binary, content, run, lang, window, access_log, out):
    served = access_log.read_text().count("/ads/creative.png") if access_log.exists() else 0
    program = Piped([str(binary), "--headless", "--data-dir", "data", "--seed", "5", "--mode", "Mode_9X9",
                     "--lang", lang, "--window", window, "--content-dir", str(content)], run)
    deadline = time.time() + 60
    # The banner's picture is served first, the interstitial's second; the log holds the
    # runs before this one too.
    while access_log.read_text().count("/ads/creative.png") < served + 2 and time.time() < deadline:
        program.dump(0.1)
    for _ in range(10):
        program.dump(0.1)
    now = program.dump(0.1)
    panel = named(now, "GamePanel")
    slot, cells = named(panel, "Slot0"), named(panel, "Cells")
    (sx, sy), (cx, cy) = centre(slot), centre(cells["children"][40])
    # The piece is held above the finger: the finger stops short of the cell.
    share = 540.0 / 760.0
    program.after(0.1, f"drag {sx:.0f} {sy:.0f} {cx:.0f} {sy + (cy - sy) * share:.0f} 0.5")
    program.after(3.0, f"screenshot {out / f'ad_interstitial_{lang}_{window}.png'}")
    program.after(3.5, f"screenshot {out / f'ad_close_{lang}_{window}.png'}")
    program.after(0.1, "key back")
    program.after(1.0, f"screenshot {out / f'ad_closed_{lang}_{window}.png'}")
    program.dump(0.1)
    program.quit()


def main():
    binary, out = pathlib.Path(sys.argv[1]).resolve(), pathlib.Path(sys.argv[2]).resolve()
    out.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        work = pathlib.Path(tmp)
        port = free_port()
        server = start_nginx(work / "server", port)
        try:
            content = content_with_ads(work, f"http://127.0.0.1:{port}")
            for lang in LANGUAGES:
                for window in WINDOWS:
                    run = work / f"{lang}-{window}"
                    seed(run / "data")
                    shoot(binary, content, run, lang, window, work / "server" / "logs" / "access.log", out)
                    print(out / f"ad_*_{lang}_{window}.png")
        finally:
            server.kill()
            server.wait()


if __name__ == "__main__":
    main()
