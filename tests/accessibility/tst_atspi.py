#!/usr/bin/python3
"""Drives Corvane as a screen-reader user would and checks what the reader is given.

The test starts its own X server, a private session bus and the AT-SPI bus launcher (which
brings the registry), runs the app on them with accessibility on and a fresh data folder, and
reads its tree with pyatspi: the welcome, every page, the approval alert, and then a whole
mission driven from the keyboard alone, from the Demo menu through the live page's controls to
the new record in the history. Every call to the app has a time-out; every wait is bounded.
"""
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import pyatspi

SLOW = 4 if os.environ.get("CORVANE_ATSPI_SLOW") else 1
SECTIONS = ["Overview", "Live flight", "History", "Cameras", "Settings"]
FAILURES = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    if not condition:
        FAILURES.append(what)
    return condition


class Session:
    """Xvfb, a session bus, the AT-SPI launcher and the app; all stopped with stop()."""

    def __init__(self, program):
        self.dir = tempfile.mkdtemp(prefix="corvane-atspi-")
        self.processes = []
        self.env = dict(os.environ)
        for name in ("DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS", "WAYLAND_DISPLAY"):
            self.env.pop(name, None)
        runtime = os.path.join(self.dir, "runtime")
        os.mkdir(runtime, 0o700)
        self.env.update(XDG_RUNTIME_DIR=runtime, HOME=self.dir,
                        XDG_DATA_HOME=os.path.join(self.dir, "data"),
                        XDG_CONFIG_HOME=os.path.join(self.dir, "config"),
                        QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        self.program = program

    def start(self):
        display = self.start_x()
        self.env["DISPLAY"] = display
        bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                               stdout=subprocess.PIPE, env=self.env, text=True)
        self.processes.append(bus)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().strip()
        self.spawn(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
        os.environ.clear()
        os.environ.update(self.env)
        time.sleep(1)
        self.app = self.spawn([self.program])

    def start_x(self):
        for number in range(140, 200):
            if os.path.exists(f"/tmp/.X11-unix/X{number}") or os.path.exists(f"/tmp/.X{number}-lock"):
                continue
            server = self.spawn(["Xvfb", f":{number}", "-screen", "0", "1600x1000x24",
                                 "-nolisten", "tcp"])
            for _ in range(100):
                if os.path.exists(f"/tmp/.X11-unix/X{number}"):
                    return f":{number}"
                if server.poll() is not None:
                    break
                time.sleep(0.05)
        raise RuntimeError("no X server")

    def spawn(self, command):
        process = subprocess.Popen(command, env=self.env, stdout=subprocess.DEVNULL,
                                   stderr=None if command[0] == self.program else subprocess.DEVNULL)
        self.processes.append(process)
        return process

    def stop(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(10)
                except subprocess.TimeoutExpired:
                    process.kill()
        shutil.rmtree(self.dir, ignore_errors=True)


def wait_for(find, seconds, step=0.1):
    end = time.time() + seconds * SLOW
    while time.time() < end:
        try:
            found = find()
        except Exception:
            found = None
        if found:
            return found
        time.sleep(step)
    return None


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == "Corvane":
            return app
    return None


def tree(node, shown_only=True):
    """Every object under node, depth first; with shown_only, only those showing."""
    out = []
    try:
        states = node.getState()
        if shown_only and not states.contains(pyatspi.STATE_SHOWING):
            return out
        out.append(node)
        count = node.childCount
    except Exception:
        return out
    for i in range(count):
        try:
            child = node.getChildAtIndex(i)
        except Exception:
            continue
        if child is not None:
            out.extend(tree(child, shown_only))
    return out


def role(node):
    return node.getRoleName()


def find(app, name, roles=None):
    for node in tree(app):
        if node.name == name and (roles is None or role(node) in roles):
            return node
    return None


def act(node, action=0):
    node.queryAction().doAction(action)


def text_of(node):
    text = node.queryText()
    return text.getText(0, text.characterCount)


def focused(app):
    for node in tree(app):
        if node.getState().contains(pyatspi.STATE_FOCUSED):
            return node
    return None


def tab_order(app, presses):
    """The names that take the focus on each press of Tab, from the window's first control."""
    window = subprocess.run(["xdotool", "search", "--name", "^Corvane$"], capture_output=True,
                            text=True, timeout=10).stdout.split()
    subprocess.run(["xdotool", "windowfocus", "--sync", window[0]], timeout=10)
    names = []
    for _ in range(presses):
        subprocess.run(["xdotool", "key", "Tab"], timeout=10)
        time.sleep(0.2 * SLOW)
        now = wait_for(lambda: focused(app), 5)
        names.append(now.name if now else None)
    return names


def every_stop_is_named(app, where):
    unnamed = [f"{role(n)} {n.name!r} under {role(n.parent)} {n.parent.name!r} "
               f"in {n.parent.parent.name!r} {[c.name for c in tree(n)][:8]}" for n in tree(app)
               if n.getState().contains(pyatspi.STATE_FOCUSABLE) and role(n) != "menu item"
               and (not n.name or role(n) in ("filler", "unknown", "invalid"))]
    check(not unnamed, f"{where}: every object that takes focus has a name and a role {unnamed}")


def show_section(app, section):
    tab = wait_for(lambda: find(app, section, ("page tab",)), 10)
    if not tab:
        return False
    act(tab)
    return bool(wait_for(lambda: find(app, section, ("page tab",)).getState().contains(
        pyatspi.STATE_SELECTED), 10))


DOCKED = "The drone is on its pad."


def key(*names):
    subprocess.run(["xdotool", "key", "--clearmodifiers", *names], timeout=10)
    time.sleep(0.3 * SLOW)


def focus_window():
    window = subprocess.run(["xdotool", "search", "--name", "^Corvane$"], capture_output=True,
                            text=True, timeout=10).stdout.split()
    subprocess.run(["xdotool", "windowfocus", "--sync", window[0]], timeout=10)


def shown_section(app):
    tabs = [n.name for n in tree(app) if role(n) == "page tab"
            and n.getState().contains(pyatspi.STATE_SELECTED)]
    return tabs[0] if len(tabs) == 1 else None


def headline(app):
    """The first heading of the shown page, as read."""
    headings = [text_of(n) for n in tree(app) if role(n) == "heading"]
    return headings[0] if headings else None


def approvals(app):
    """The approval overlay, not the spoken notices that are alerts too."""
    return [n for n in tree(app) if role(n) == "alert"
            and n.getState().contains(pyatspi.STATE_MODAL)]


def focused_name(app):
    now = focused(app)
    return now.name if now else None


def tab_to(app, name, presses=40):
    """Presses Tab until the control called name has the focus; whether it got there."""
    for _ in range(presses):
        if focused_name(app) == name:
            return True
        key("Tab")
    return focused_name(app) == name


def enabled(app, name):
    button = find(app, name, ("push button",))
    return button is not None and button.getState().contains(pyatspi.STATE_ENABLED)


def escape_changes_nothing(app, where):
    before = (shown_section(app), focused_name(app))
    key("Escape")
    time.sleep(0.5 * SLOW)
    after = (shown_section(app), focused_name(app))
    check(before == after and before[0] is not None,
          f"{where}: Escape with nothing open changes neither section nor focus {before} {after}")


def keyboard_mission(app):
    """An alert taken from the window to the history with the keyboard alone."""
    focus_window()
    check(shown_section(app) == "Overview", f"the answered alert leaves the overview {shown_section(app)!r}")
    overview_focus = wait_for(lambda: tab_to(app, "Simulate a visitor"), 10)
    check(overview_focus, f"Tab reaches \u201cSimulate a visitor\u201d {focused_name(app)!r}")
    escape_changes_nothing(app, "overview")
    key("Return")
    menu = wait_for(lambda: [n for n in tree(app) if role(n) == "menu item"
                             and n.name == "Visitor in the east garden"][0], 10)
    check(menu is not None, "Return opens the pull-down's menu")
    key("Escape")
    check(wait_for(lambda: not [n for n in tree(app) if role(n) == "menu item"
                                and n.name == "Visitor in the east garden"], 10),
          "Escape closes the pull-down's menu")
    check(wait_for(lambda: focused_name(app) == "Simulate a visitor", 10),
          f"the focus is back on the pull-down {focused_name(app)!r}")
    check(shown_section(app) == "Overview" and not approvals(app),
          "closing the menu leaves the page where it was and simulates nothing")

    key("alt+d")
    item = wait_for(lambda: [n for n in tree(app) if role(n) == "menu item"
                             and n.name == "Visitor on the driveway"][0], 10)
    check(item is not None, "Alt+D opens the Demo menu")
    key("Return")
    alert = wait_for(lambda: approvals(app)[0], 20)
    check(alert is not None and alert.name == "Someone you don't know is at the driveway.",
          f"the keyboard's visitor raises the approval {alert and alert.name!r}")
    check(wait_for(lambda: focused_name(app) == "Launch drone", 10),
          f"the approval's focus is on \u201cLaunch drone\u201d {focused_name(app)!r}")
    key("space")
    check(wait_for(lambda: not approvals(app), 20),
          "Space on \u201cLaunch drone\u201d launches")
    check(wait_for(lambda: shown_section(app) == "Live flight", 20),
          f"the launch turns the window to the live page {shown_section(app)!r}")
    timeline = wait_for(lambda: [n for n in tree(app) if n.name.startswith("Step ")][0], 20)
    check(timeline is not None and " of 6: " in text_of(timeline),
          f"the phase timeline reads as one text {timeline and text_of(timeline)!r}")

    check(wait_for(lambda: enabled(app, "Hold position"), 60, step=0.5),
          "\u201cHold position\u201d is offered once the drone is on its way")
    check(tab_to(app, "Hold position"), f"Tab reaches \u201cHold position\u201d {focused_name(app)!r}")
    escape_changes_nothing(app, "live flight")
    key("space")
    check(wait_for(lambda: headline(app) == "Holding position.", 20),
          f"Space holds the drone {headline(app)!r}")
    check(wait_for(lambda: focused_name(app) == "Resume following", 10),
          f"the focused button now offers \u201cResume following\u201d {focused_name(app)!r}")
    timeline = [text_of(n) for n in tree(app) if n.name.startswith("Step ")]
    check(timeline == ["Step 4 of 6: Following"], f"holding is still step 4 {timeline}")
    key("space")
    check(wait_for(lambda: headline(app).startswith("Following "), 20),
          f"Space resumes following {headline(app)!r}")
    reach = wait_for(lambda: [n for n in tree(app) if re.fullmatch(
        r"Battery: \d+ %, about \d+:\d\d in the air, \d+:\d\d to come home", n.name)][0], 20)
    check(reach is not None and text_of(reach) == reach.name,
          f"the battery's reach reads as one sentence {reach and reach.name!r}")

    check(tab_to(app, "Return home"), f"Tab reaches \u201cReturn home\u201d {focused_name(app)!r}")
    key("space")
    check(wait_for(lambda: headline(app) in ("Coming home.", "Landing now."), 20),
          f"Space sends the drone home {headline(app)!r}")
    check(wait_for(lambda: headline(app) == DOCKED, 240, step=0.5) is not None,
          f"the drone lands on its pad {headline(app)!r}")

    # From the live page's controls back to the sidebar, then down its rows to the history.
    tabs = wait_for(lambda: tab_to(app, "Live flight"), 10)
    check(tabs, f"Tab reaches the sidebar's row {focused_name(app)!r}")
    key("Down")
    check(wait_for(lambda: focused_name(app) == "History", 10),
          f"Down moves to \u201cHistory\u201d {focused_name(app)!r}")
    key("space")
    check(wait_for(lambda: shown_section(app) == "History", 10),
          f"Space shows the history {shown_section(app)!r}")
    escape_changes_nothing(app, "history")
    rows = wait_for(lambda: [c for n in tree(app) if role(n) == "list" for c in tree(n)
                             if role(c) == "list item"
                             and c.getState().contains(pyatspi.STATE_SELECTED)], 10)
    line = rows[0].name if rows and len(rows) == 1 else ""
    print(f"     the selected row reads {line!r}")
    label, outcome, when = (line.split(", ", 2) + ["", ""])[:3]
    check(label.endswith(" \u00b7 Driveway") and outcome == "You sent the drone home" and when,
          f"the new record's row is selected and reads its label, camera, outcome and time {line!r}")


def run(app):
    welcome = wait_for(lambda: find(app, "A second pair of eyes over your grounds.", ("dialog",)), 20)
    check(welcome is not None, "the welcome is a dialog named by its headline")
    every_stop_is_named(app, "welcome")
    steps = [n for n in tree(app) if role(n) == "label" and n.name.startswith("It follows from")]
    check(steps and text_of(steps[0]).startswith("It follows from about"),
          "the welcome's steps are text that can be read")
    check(find(app, "Overview", ("page tab",)) is None, "the page under the welcome is not read")
    act(find(app, "Explore in demo mode", ("push button",)))

    check(show_section(app, "Overview"), "the sidebar shows the overview as the selected tab")
    others = [s for s in SECTIONS[1:] if find(app, s, ("page tab",)).getState().contains(
        pyatspi.STATE_SELECTED)]
    check(not others, f"only the shown section is selected {others}")
    heading = [n for n in tree(app) if role(n) == "heading"]
    check(heading and text_of(heading[0]) == "Your grounds are watched.",
          "the overview's headline is a heading whose text reads")
    check(find(app, "Drone: On its pad, 92% battery \u00b7 signal 96%", ("label",)) is not None,
          "the status strip reads each figure with its caption first")
    every_stop_is_named(app, "overview")
    stops = tab_order(app, 12)
    rows = [i for i, name in enumerate(stops) if ", " in name and "\u00b7" in name]
    link = stops.index("All activity \u2192") if "All activity \u2192" in stops else -1
    check(len(rows) == 3 and link == max(rows) + 1 and stops.index("Disarm") < min(rows),
          f"Tab goes through the overview as it reads {stops}")

    check(show_section(app, "Cameras"), "the cameras page shows")
    switches = [n.name for n in tree(app) if role(n) == "check box"]
    check("Driveway: faces it doesn't recognise" in switches
          and "Driveway: any person, even without a face" in switches,
          f"the camera switches carry their camera {switches}")
    every_stop_is_named(app, "cameras")

    check(show_section(app, "History"), "the history page shows")
    lists = [n for n in tree(app) if role(n) == "list"]
    selected = [c for l in lists for c in tree(l) if role(c) == "list item"
                and c.getState().contains(pyatspi.STATE_SELECTED)]
    check(len(selected) == 1 and "\u00b7" in selected[0].name,
          "the history is a list whose current record is selected")
    every_stop_is_named(app, "history")

    check(show_section(app, "Settings"), "the settings page shows")
    every_stop_is_named(app, "settings")
    check(show_section(app, "Live flight"), "the live page shows")
    every_stop_is_named(app, "live flight")

    # A screen reader walking the tree while sections change must not bring the app down.
    for _ in range(12):
        for section in ["Settings", "Overview", "History", "Cameras", "Live flight"]:
            show_section(app, section)
            tree(app, shown_only=False)
    check(session.app.poll() is None, "walking the tree through many section changes")

    show_section(app, "Overview")
    visitor = wait_for(lambda: [n for n in tree(app.getChildAtIndex(0).getChildAtIndex(0), False)
                                if n.name == "Visitor on the driveway"][0], 10)
    act(visitor)
    alert = wait_for(lambda: [n for n in tree(app) if role(n) == "alert"
                              and n.getState().contains(pyatspi.STATE_MODAL)][0], 20)
    if alert is None:
        print([(role(n), n.name) for n in tree(app) if role(n) in ("alert", "push button")])
    check(alert is not None and alert.name == "Someone you don't know is at the driveway.",
          f"the approval is an alert named by its headline {alert and alert.name!r}")
    if alert is not None:
        check(alert.description.startswith("Launch the drone to keep an eye on them?"),
              f"the alert is described by its explanation {alert.description!r}")
        check(alert.description.endswith(" come home on its own. Ready to fly."),
              f"the alert is read with its verdict {alert.description!r}")
        launch = wait_for(lambda: find(app, "Launch drone", ("push button",)), 10)
        check(launch is not None and wait_for(
            lambda: launch.getState().contains(pyatspi.STATE_FOCUSED), 10),
            f"the focus is on \u201cLaunch drone\u201d {[(role(n), n.name) for n in tree(app) if n.getState().contains(pyatspi.STATE_FOCUSED)]}")
        check(find(app, "Overview", ("page tab",)) is None,
              "the page behind the alert is hidden from the reader")
        every_stop_is_named(app, "approval")
        # The reader's action answers this alert; the keyboard launches the next one.
        ignore = find(app, "Ignore", ("push button",))
        check(ignore is not None, f"the approval offers \u201cIgnore\u201d {[n.name for n in tree(app) if role(n) == 'push button']}")
        if ignore is not None:
            act(ignore)
        check(wait_for(lambda: not approvals(app), 20),
              "the reader's action on \u201cIgnore\u201d answers the alert")
    keyboard_mission(app)


if __name__ == "__main__":
    pyatspi.setTimeout(5000 * SLOW, 30000 * SLOW)
    session = Session(sys.argv[1])
    signal.signal(signal.SIGALRM, lambda *_: (_ for _ in ()).throw(TimeoutError("test took too long")))
    signal.alarm(420 * SLOW)
    try:
        session.start()
        app = wait_for(application, 30)
        if check(app is not None, "the app appears on the accessibility bus"):
            run(app)
        check(session.app.poll() is None, "the app is still running")
    except Exception as error:
        check(False, f"{type(error).__name__}: {error}")
    finally:
        signal.alarm(0)
        session.stop()
    print(f"{len(FAILURES)} failure(s)")
    sys.exit(1 if FAILURES else 0)
