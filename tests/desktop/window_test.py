#!/usr/bin/env python3
"""The program's window on a real X server (Xvfb) with a real window manager
(openbox), driven as a player would with xdotool: its size and place kept from
one run to the next, desktop fullscreen switched by F11 and by Alt+Enter and
back, and its icon.

Each test starts its own X server, which picks a free display number itself,
and stops everything it started by process id. Every wait polls the window
system or the program's own log against a deadline, so a slow or loaded
machine only waits longer.

Usage: window_test.py --binary PATH [unittest arguments]
"""

import argparse
import json
import os
import re
import select
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
BINARY = None
# Seconds allowed for anything the window system or the program is asked to do.
DEADLINE = 60
SCREEN = (1280, 1024)


def wait_for(what, probe, deadline=DEADLINE):
    """probe()'s first true answer, polled until the deadline."""
    end = time.monotonic() + deadline
    while True:
        answer = probe()
        if answer:
            return answer
        if time.monotonic() > end:
            raise AssertionError("timed out after %d s waiting for %s" % (deadline, what))
        time.sleep(0.05)


class Desktop:
    """An X server on a free display with a window manager on it."""

    def __init__(self, folder):
        readable, writable = os.pipe()
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(writable), "-screen", "0", "%dx%dx24" % SCREEN,
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(writable,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(writable)
        self.manager = None
        try:
            number = self._read_display(readable)
        finally:
            os.close(readable)
        # No reminders on, and no timers handed to, the desktop of whoever runs the tests.
        self.env = dict(os.environ, DISPLAY=":" + number,
                        DBUS_SESSION_BUS_ADDRESS="unix:path=/nonexistent/tessivo-test-bus")
        with open(os.path.join(folder, "wm.txt"), "w") as log:
            self.manager = subprocess.Popen(
                ["openbox", "--sm-disable", "--config-file",
                 os.path.join(HERE, "openbox-rc.xml")],
                env=self.env, stdout=log, stderr=subprocess.STDOUT)
        wait_for("the window manager", lambda: "window id" in self.tool(
            "xprop", "-root", "_NET_SUPPORTING_WM_CHECK", check=False))

    def _read_display(self, readable):
        """Xvfb writes the display number it took, then a newline."""
        text = b""
        end = time.monotonic() + DEADLINE
        while not text.endswith(b"\n"):
            if self.server.poll() is not None:
                raise AssertionError("Xvfb ended at once (exit code %d)" % self.server.returncode)
            ready, _, _ = select.select([readable], [], [], max(0, end - time.monotonic()))
            if not ready:
                raise AssertionError("Xvfb named no display within %d s" % DEADLINE)
            chunk = os.read(readable, 64)
            if not chunk:
                raise AssertionError("Xvfb closed its display pipe")
            text += chunk
        return text.decode().strip()

    def tool(self, *command, check=True):
        done = subprocess.run(command, env=self.env, capture_output=True, text=True,
                              timeout=DEADLINE)
        if check and done.returncode != 0:
            raise AssertionError("%s failed: %s" % (" ".join(command), done.stderr))
        return done.stdout

    def stop(self):
        for process in (self.manager, self.server):
            if process and process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=DEADLINE)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()


class Game:
    """One windowed run of the program, with the data folder `data`."""

    def __init__(self, desktop, folder, data, *options):
        self.desktop = desktop
        self.log_file = os.path.join(folder, "tessivo-%d.txt" % time.monotonic_ns())
        env = dict(desktop.env, SDL_AUDIODRIVER="dummy")
        # The GL driver SDL loads for a window leaks a few bytes and is unloaded before
        # the leak check, which then cannot tell whose they are; the program's own leaks
        # are checked by every headless test.
        env["ASAN_OPTIONS"] = env.get("ASAN_OPTIONS", "") + ":detect_leaks=0"
        with open(self.log_file, "w") as log:
            self.process = subprocess.Popen(
                [BINARY, "--data-dir", data, "--log-level", "debug", *options],
                cwd=folder, env=env, stdout=log, stderr=subprocess.STDOUT)
        # SDL makes the window again when it gives it a renderer: only that one stays.
        wait_for("the game's renderer", lambda: self._logged("[SDL] visible window"))
        self.window = wait_for("the game's window", self._find_window)
        wait_for("the window to show", lambda: "IsViewable" in self.desktop.tool(
            "xwininfo", "-id", self.window))

    def _check_running(self):
        if self.process.poll() is not None:
            raise AssertionError("the game ended at once:\n" + self.log())

    def _logged(self, text):
        self._check_running()
        return text in self.log()

    def _find_window(self):
        self._check_running()
        found = self.desktop.tool("xdotool", "search", "--all", "--pid", str(self.process.pid),
                                  "--name", "^Tessivo$", check=False).split()
        return found[0] if found else None

    def log(self):
        with open(self.log_file) as log:
            return log.read()

    def geometry(self):
        """The window's place and size (without the manager's frame): x, y, width, height."""
        info = self.desktop.tool("xwininfo", "-id", self.window)
        field = lambda name: int(re.search(name + r":\s+(-?\d+)", info).group(1))
        return (field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"),
                field("Height"))

    def wait_geometry(self, what, wanted):
        return wait_for("the window %s at %s (it is at %s)" % (what, wanted, self.geometry()),
                        lambda: self.geometry() == wanted)

    def wait_seen(self, geometry):
        """Waits until the program itself has seen the window at `geometry`."""
        x, y, width, height = geometry
        line = "[SDL] window %dx%d at %d,%d" % (width, height, x, y)
        wait_for("the game to log \"%s\"" % line, lambda: line in self.log())

    def press(self, keys):
        self.desktop.tool("xdotool", "windowactivate", "--sync", self.window)
        self.desktop.tool("xdotool", "key", "--clearmodifiers", keys)

    def close(self):
        """Closes the window as a player does; the program must end by itself, with 0."""
        self.press("alt+F4")
        try:
            code = self.process.wait(timeout=DEADLINE)
        except subprocess.TimeoutExpired:
            self.process.kill()
            raise AssertionError("the game did not end when its window was closed")
        if code != 0:
            raise AssertionError("the game ended with %d:\n%s" % (code, self.log()))

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


class WindowTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="tessivo-window-")
        self.data = os.path.join(self.folder, "data")
        self.games = []
        self.desktop = Desktop(self.folder)

    def tearDown(self):
        for game in self.games:
            game.stop()
        self.desktop.stop()
        subprocess.run(["rm", "-rf", self.folder])

    def start(self, *options):
        game = Game(self.desktop, self.folder, self.data, *options)
        self.games.append(game)
        return game

    def state(self):
        with open(os.path.join(self.data, "window.json")) as f:
            return json.load(f)

    def resized(self, game, width, height, x, y):
        """Resizes and moves the window as a window manager would; its new geometry."""
        tool = self.desktop.tool
        tool("xdotool", "windowsize", "--sync", game.window, str(width), str(height))
        tool("xdotool", "windowmove", "--sync", game.window, str(x), str(y))
        geometry = wait_for("the new size", lambda: (lambda g: g[2:] == (width, height) and g)(
            game.geometry()))
        game.wait_seen(geometry)
        return geometry

    def test_RemembersItsSizeAndPlace(self):
        first = self.start()
        x, y, width, height = first.geometry()
        self.assertEqual((width, height), (540, 960), "a first run opens at the default size")
        moved = self.resized(first, 600, 800, 200, 30)
        first.close()
        self.assertEqual(self.state(), {"x": moved[0], "y": moved[1], "width": 600,
                                        "height": 800, "fullscreen": False})

        # The window manager frames a new window first; the game then puts it back in place.
        second = self.start()
        second.wait_geometry("where it was", moved)
        second.close()

        # A size on the command line wins; the place stays.
        given = self.start("--window", "480x700")
        given.wait_geometry("at the given size where it was", (moved[0], moved[1], 480, 700))
        given.close()

    def test_TogglesFullscreenAndBack(self):
        game = self.start()
        windowed = self.resized(game, 600, 800, 150, 60)
        fullscreen = (0, 0) + SCREEN
        for keys in ("F11", "alt+Return"):
            game.press(keys)
            game.wait_geometry("fullscreen after " + keys, fullscreen)
            game.press(keys)
            game.wait_geometry("back after a second " + keys, windowed)
        self.assertEqual(game.log().count("[SDL] fullscreen on"), 2)
        game.close()
        self.assertFalse(self.state()["fullscreen"])

    def test_OpensFullscreenWhenItEndedSo(self):
        first = self.start()
        windowed = self.resized(first, 600, 800, 150, 60)
        first.press("F11")
        first.wait_geometry("fullscreen", (0, 0) + SCREEN)
        first.close()
        self.assertEqual(self.state(), {"x": windowed[0], "y": windowed[1], "width": 600,
                                        "height": 800, "fullscreen": True})

        second = self.start()
        second.wait_geometry("fullscreen at start", (0, 0) + SCREEN)
        second.press("F11")
        second.wait_geometry("back to the window it came from", windowed)
        second.close()

    def test_IgnoresAPlaceOffTheDisplay(self):
        os.makedirs(self.data)
        path = os.path.join(self.data, "window.json")
        with open(path, "w") as f:
            json.dump({"x": 5000, "y": 40, "width": 600, "height": 800, "fullscreen": False}, f)
        game = self.start()
        x, y, width, height = game.geometry()
        self.assertEqual((width, height), (600, 800), "the size still fits: kept")
        self.assertTrue(0 <= x and x + width <= SCREEN[0] and 0 <= y and y + height <= SCREEN[1],
                        "opened on the display, at %s" % ((x, y),))
        game.close()

        with open(path, "w") as f:
            f.write("{\"x\": 10, ")
        again = self.start()
        self.assertEqual(again.geometry()[2:], (540, 960))
        self.assertIn("ignoring the window state " + path, again.log())
        again.close()

    def test_ShowsTheGameIcon(self):
        game = self.start()
        icon = self.desktop.tool("xprop", "-id", game.window, "_NET_WM_ICON")
        self.assertIn("Icon (128 x 128)", icon)
        window_class = self.desktop.tool("xprop", "-id", game.window, "WM_CLASS")
        self.assertIn('"com.tessivo.Tessivo"', window_class)
        game.close()


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", required=True)
    args, rest = parser.parse_known_args()
    BINARY = os.path.abspath(args.binary)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)
