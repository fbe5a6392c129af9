"""Driving the player (zentavo.exe) under wine from outside, as the player tests, the demo and
the start benchmark do: paths as the Windows programs see them, polling, the answers of
uiquery.exe (the test program that finds and reads the player's windows) and closing the
player through its main window."""

import json
import subprocess
import time

TITLE = "Kestrav卫星网络电视"


def windows_path(path):
    """A Linux path as the programs under wine name it (the Z: drive is the root)."""
    return "Z:" + str(path).replace("/", "\\")


def wait_until(check, timeout=20.0, step=0.2):
    """Polls check() until it gives a true value or the time is up; returns the last value."""
    deadline = time.monotonic() + timeout
    value = check()
    while not value and time.monotonic() < deadline:
        time.sleep(step)
        value = check()
    return value


def uiquery(exe, args, env):
    """Runs uiquery.exe with the arguments under wine; its answer, the last JSON line it printed
    (an empty dict when it printed none)."""
    out = subprocess.run(["wine", str(exe), *map(str, args)], env=env, stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL, timeout=60)
    lines = [line for line in out.stdout.decode("utf-8", "replace").splitlines() if line.startswith("{")]
    return json.loads(lines[-1]) if lines else {}


def close_player(process, query, timeout):
    """Asks the player's main window to close (query is uiquery bound to the player's prefix) and
    waits for the process; kills it when it has not ended in time. Nothing when it has ended."""
    if process is None or process.poll() is not None:
        return
    query("close", TITLE)
    try:
        process.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
