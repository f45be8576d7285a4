#!/usr/bin/env python3
"""Screenshots of the board mid-game in every shipped theme, for looking at a
theme after changing it, of the streak banner after three clearing moves in
every theme, and of the theme screen (every theme's preview with all eight
block colours); for the clarity theme also the same pictures as seen with
deuteranopia and protanopia (tools/screens/colour_sim.py).

    python3 tools/screens/theme_shots.py BUILD/src/tessivo OUT_DIR
"""
import json
import os
import pathlib
import sqlite3
import subprocess
import sys
import time

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent.parent
sys.path.insert(0, str(HERE))
import colour_sim  # noqa: E402


def stored_local_date_time(unix_seconds):
    """How the program stores a local date-time: UTC ticks since year 1 with the top bit set."""
    ticks = (int(unix_seconds) + 62135596800) * 10_000_000
    value = ticks | (1 << 63)
    return str(value - (1 << 64))


def seed_prefs(data_dir, theme):
    """A returning player with today's reward collected (no popup), in `theme`."""
    data_dir.mkdir(parents=True, exist_ok=True)
    db = sqlite3.connect(data_dir / "prefs.sqlite")
    db.execute("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL,"
               " ival INTEGER, fval REAL, sval TEXT)")
    rows = [("currentSessionCount", 0, 1, None, None), ("lastRewardDay", 0, 1, None, None),
            ("lastRewardCollectionDate", 2, None, None, stored_local_date_time(time.time() + 86400)),
            ("currentThemeName", 2, None, None, theme)]
    db.executemany("INSERT OR REPLACE INTO prefs VALUES (?, ?, ?, ?, ?)", rows)
    db.commit()
    db.close()


def seed_streak_game(data_dir):
    """A saved 9x9 game with rows 2, 4 and 6 full but for their middle cells and three
    single cells in the tray, for tests/e2e/streak.script."""
    grid = [",".join("False-Pink" if r in (2, 4, 6) and c != 4 else "True-GridA" for c in range(9))
            for r in range(9)]
    shapes = [{"isAdvanceShape": False, "shapeName": "Single", "shapeRotation": 0}] * 3
    progress = {"gridData": grid, "currentShapesInfo": shapes, "score": 0, "blocks": 8}
    db = sqlite3.connect(data_dir / "prefs.sqlite")
    db.execute("INSERT OR REPLACE INTO prefs VALUES (?, ?, ?, ?, ?)",
               ("gameProgress_Mode_9X9", 2, None, None, json.dumps(progress)))
    db.commit()
    db.close()


def streak_shot(binary, work, out, name):
    seed_streak_game(work / "data")
    subprocess.run([str(binary), "--headless", "--data-dir", "data", "--seed", "5", "--mode", "Mode_9X9",
                    "--script", str(ROOT / "tests" / "e2e" / "streak.script")], cwd=work, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    shot = out / f"{name}_streak.png"
    os.replace(work / "streak_banner.png", shot)
    print(shot)


def main():
    binary, out = pathlib.Path(sys.argv[1]).resolve(), pathlib.Path(sys.argv[2]).resolve()
    settings = json.loads((ROOT / "content" / "data" / "UIThemeSettings.json").read_text())
    for config in settings["allThemeConfigs"]:
        name = config["themeName"]
        work = out / name
        seed_prefs(work / "data", name)
        subprocess.run([str(binary), "--headless", "--data-dir", "data", "--seed", "5", "--mode", "Mode_9X9",
                        "--script", str(HERE / "midgame.script")], cwd=work, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        shot = out / f"{name}.png"
        os.replace(work / "midgame.png", shot)
        print(shot)
        streak_shot(binary, work, out, name)
        if name == "clarity":
            subprocess.run([str(binary), "--headless", "--data-dir", "data", "--script",
                            str(HERE / "themes_screen.script")], cwd=work, check=True,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            screen = out / "theme_screen.png"
            os.replace(work / "themes.png", screen)
            print(screen)
            for kind in ("deuteranopia", "protanopia"):
                for picture in (shot, screen):
                    sim = out / f"{picture.stem}_{kind}.png"
                    colour_sim.simulate(picture, sim, kind)
                    print(sim)


if __name__ == "__main__":
    main()
