# SPDX-License-Identifier: MIT
"""The real brevix read over the accessibility bus, as a screen reader reads it.

run_in_session() starts a private Xvfb with openbox on it, then runs this same script again
under dbus-run-session, a session bus of its own on which the AT-SPI bus and registry start
when first asked for; the tests run there. Every process started here is stopped by its id.
BoardOnBus starts tavrel-sim on 127.0.0.1 and a free port and brevix against it, finds the
application in the registry and walks its tree."""

import os
import shutil
import subprocess
import sys
import tempfile

INNER = "BREVIX_ATSPI_INNER"
SKIPPED = 77  # CTest's SKIP_RETURN_CODE


def stop_process(process):
    if process is None or process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(timeout=10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def _start_display(log):
    """Xvfb on a display number it picks itself (-displayfd), so that tests started side by
    side never share one: the AT-SPI bus of a session is named on its display's root."""
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                             "1280x1024x24", "-nolisten", "tcp"],
                            stdout=log, stderr=log, pass_fds=(write_end,))
    os.close(write_end)
    with os.fdopen(read_end) as numbers:
        number = numbers.readline().strip()
    if not number.isdigit():
        stop_process(xvfb)
        raise RuntimeError("Xvfb did not start")
    return xvfb, f":{number}"


def run_in_session():
    """The outer run: a display, a window manager and a session bus of their own."""
    if os.environ.get(INNER):
        return None
    missing = [p for p in ("Xvfb", "openbox", "dbus-run-session") if shutil.which(p) is None]
    if missing or not os.path.exists("/usr/libexec/at-spi-bus-launcher"):
        print("skipped: missing", " ".join(missing) or "at-spi2-core")
        sys.exit(SKIPPED)
    log = tempfile.TemporaryFile()
    xvfb, display = _start_display(log)
    window_manager = None
    try:
        env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb",
                   QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", NO_AT_BRIDGE="0")
        env.pop("WAYLAND_DISPLAY", None)
        env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        env.pop("AT_SPI_BUS_ADDRESS", None)
        window_manager = subprocess.Popen(["openbox"], env=env, stdout=log, stderr=log)
        env[INNER] = "1"
        inner = subprocess.run(["dbus-run-session", "--", sys.executable] + sys.argv, env=env)
        return inner.returncode
    finally:
        stop_process(window_manager)
        stop_process(xvfb)


def main_in_session(run_tests):
    """Runs run_tests() inside the private session; outside, starts one and exits with it."""
    if os.environ.get(INNER):
        sys.exit(run_tests())
    sys.exit(run_in_session())
