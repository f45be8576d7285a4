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
    grid = [",".join("True-GridA" if (r in (0, 8) and c in (0, 8)) else "False-Pink" for c in range(9))
            for r in range(9)]
    shapes = [{"isAdvanceShape": False, "shapeName": "Square2", "shapeRotation": 0}] * 3
    progress = {"gridData": grid, "currentShapesInfo": shapes, "score": 420, "blocks": 77}
    rows = [("currentSessionCount", 0, 1, None, None), ("tutorialShown", 0, 1, None, None),
            ("lastRewardDay", 0, 1, None, None), ("firstSession", 0, 0, None, None),
            ("lastRewardCollectionDate", 2, None, None, str(((int(time.time()) + 86400 + 62135596800)
                                                             * 10_000_000 | (1 << 63)) - (1 << 64))),
            ("gameProgress_Mode_9X9", 2, None, None, json.dumps(progress))]
    db.executemany("INSERT OR REPLACE INTO prefs VALUES (?, ?, ?, ?, ?)", rows)
    db.commit()
    db.close()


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
                    subprocess.run([str(binary), "--headless", "--data-dir", "data", "--seed", "5",
                                    "--mode", "Mode_9X9", "--lang", lang, "--window", window,
                                    "--content-dir", str(content), "--script", str(HERE / "ad_shots.script")],
                                   cwd=run, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                    for shot in ("ad_interstitial", "ad_close", "ad_banner"):
                        target = out / f"{shot}_{lang}_{window}.png"
                        os.replace(run / f"{shot}.png", target)
                        print(target)
        finally:
            server.kill()
            server.wait()


if __name__ == "__main__":
    main()
