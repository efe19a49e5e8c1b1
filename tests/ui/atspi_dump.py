#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) The Sorvane authors
"""What a screen reader learns from Sorvane's main window over AT-SPI.

Run by atspi_test.sh inside a private D-Bus session with the accessibility
bus started and the program running under Xvfb. Prints the dump of the
window's accessible objects and the events seen, then checks them; exits 1
with the reasons when something is missing.

    atspi_dump.py PID WINDOW

The keys go to the window in one stream (xdotool key --window): Ctrl+A, the
digits, Alt+C. Then Ctrl+R opens the frequency-response window, whose
figures page is dumped and checked, and a second 99999 must be announced in
its status line.
"""
import subprocess
import sys

import pyatspi
from gi.repository import GLib

CAPTIONS = [
    "Resistance of the resistor R2, kOm",
    "Resistance of the resistor R4, kOm",
    "Resistance of the resistor R5, kOm",
    "Capacity of the capacitor C1, nF",
    "Capacity of the capacitor C2, mkF",
    "Capacity of the capacitor C3, mkF",
    "Capacity of the capacitor C4, mkF",
]
INPUT_CAPTION = "Resistance resistor R1 and R3 (at condition R1 = R3), kOm"
WARNING = "Please, check the introduced resistance!"
# For 47 kOhm: R2 = R1/10, R4 = R1/100, R5 = 0.06 R1, C1 = 100/R1 nF,
# C2 = 1.5/R1, C3 = 2.2/R1, C4 = 22/R1 uF, to the window's digits.
VALUES_47 = ["4.70", "0.470", "2.82", "2.13", "0.0319", "0.0468", "0.4681"]

pid = int(sys.argv[1])
window = sys.argv[2]
events = []
failures = []


def text_of(obj):
    try:
        text = obj.queryText()
        return text.getText(0, text.characterCount)
    except NotImplementedError:
        return None


def find_app():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def walk(obj, depth=0, out=None):
    out = [] if out is None else out
    out.append((depth, obj))
    for child in obj:
        if child is not None:
            walk(child, depth + 1, out)
    return out


def describe(obj):
    states = obj.getState()
    return "%s name=%r text=%r description=%r%s%s" % (
        obj.getRoleName(), obj.name, text_of(obj), obj.description,
        " focused" if states.contains(pyatspi.STATE_FOCUSED) else "",
        " showing" if states.contains(pyatspi.STATE_SHOWING) else "")


def on_event(event):
    source = event.source
    try:
        role, name = source.getRoleName(), source.name
    except Exception:  # the object may be gone
        role, name = "?", "?"
    events.append((event.type, event.detail1, role, name, str(event.any_data)))


def calculate(digits):
    """Ctrl+A, the digits and Alt+C in one stream of keys to the window."""
    subprocess.run(["xdotool", "key", "--window", window, "ctrl+a", *digits, "alt+c"], check=True)


def dump(title, app):
    print("== " + title)
    for depth, obj in walk(app):
        print("  " * depth + describe(obj))


def objects(app):
    return [obj for _, obj in walk(app)]


# Qt gives a line edit the role "text".
def input_fields(app):
    return [o for o in objects(app) if o.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY)
            and o.getState().contains(pyatspi.STATE_EDITABLE)]


def check_start(app):
    dump("at start", app)
    entries = input_fields(app)
    if len(entries) != 1:
        failures.append("%d entries, not one" % len(entries))
    elif entries[0].name != INPUT_CAPTION:
        failures.append("the input is named %r, not by its caption" % entries[0].name)
    alerts = [o for o in objects(app) if o.getRole() == pyatspi.ROLE_ALERT]
    if [o.name for o in alerts] != [WARNING]:
        failures.append("alerts in the window: %r" % [o.name for o in alerts])


def check_after_47(app):
    dump("after 47 and Alt+C", app)
    by_name = {}
    for obj in objects(app):
        by_name.setdefault(obj.name, []).append(obj)
    for caption, value in zip(CAPTIONS, VALUES_47):
        labels = [o for o in by_name.get(caption, []) if text_of(o) == value]
        if len(labels) != 1:
            failures.append("no single object named %r with the text %r" % (caption, value))
    inserted = [e for e in events if e[0].startswith("object:text-changed:insert")]
    for caption, value in zip(CAPTIONS, VALUES_47):
        if not any(e[3] == caption and e[4] == value for e in inserted):
            failures.append("no text-changed event for %r with %r" % (caption, value))
    check_focus(app, "47")


def check_focus(app, typed):
    entries = input_fields(app)
    if not any(e.getState().contains(pyatspi.STATE_FOCUSED) for e in entries):
        failures.append("the input does not have the focus after %s and Alt+C" % typed)


def check_after_99999(app):
    check_focus(app, "99999")
    shown = [e for e in events if e[0] == "object:state-changed:showing" and e[1] == 1
             and e[2] == "alert" and e[3] == WARNING]
    if not shown:
        failures.append("the range warning was not announced as an alert")


RESPONSE_TITLE = "Frequency response - R1 = R3 = 47 kΩ"
# Every design of the calculation has the same shape, whatever R1: with an
# ideal source and an open load, 21.73 dB at 1 kHz with the knobs at centre
# (the command line's manual, for 100 kOhm).
LOSS = "Loss at 1 kHz, knobs at centre: 21.7 dB"


def response_frame(app):
    frames = [o for o in objects(app) if o.name == RESPONSE_TITLE]
    return frames[0] if frames else None


def check_response_window(app):
    frame = response_frame(app)
    if frame is None:
        failures.append("no window named %r" % RESPONSE_TITLE)
        return
    print("== the response window's figures page")
    for depth, obj in walk(frame):
        if obj.name.startswith(("Loss", "Bass", "Treble", "Spread", "Flattest", "Lowest",
                                "Highest", "Source and load", "R1", "Boost", "Build", "Advice",
                                "Status")):
            print("  " + describe(obj))
    if frame.getRole() != pyatspi.ROLE_FRAME:
        failures.append("the response window is a %s, not a frame" % frame.getRoleName())
    if not any(o.name == LOSS for o in objects(app)):
        failures.append("no figure read as %r" % LOSS)
    # Both taper boxes show the same taper; each is named for its pot.
    boxes = [o.name for _, o in walk(frame) if o.getRole() == pyatspi.ROLE_COMBO_BOX]
    for wanted in ("Treble pot taper", "Bass pot taper"):
        if wanted not in boxes:
            failures.append("no drop-down list named %r among %r" % (wanted, boxes))
    advice = [o for o in objects(app) if o.name.startswith("Advice: ")]
    if not advice or advice[0].getRole() != pyatspi.ROLE_ALERT:
        failures.append("the advice is not an alert read with its text")


def check_status_announced():
    shown = [e for e in events if e[0] == "object:state-changed:showing" and e[1] == 1
             and e[2] == "alert" and e[3].startswith("Status: ") and "outside the range" in e[3]]
    if not shown:
        failures.append("the response window's status line was not announced")


def run():
    app = find_app()
    if app is None:
        failures.append("the program is not on the accessibility bus")
        loop.quit()
        return False
    check_start(app)
    events.clear()
    calculate("47")

    def after_47():
        check_after_47(app)
        events.clear()
        calculate("99999")
        GLib.timeout_add(1500, after_99999)
        return False

    def after_99999():
        print("== events after 99999 and Alt+C")
        for event in events:
            print("  %s %s %s %r %r" % event)
        check_after_99999(app)
        subprocess.run(["xdotool", "key", "--window", window, "ctrl+r"], check=True)
        GLib.timeout_add(3000, after_open)
        return False

    def after_open():
        check_response_window(app)
        events.clear()
        # Keys sent to a window without the focus are synthetic, which the
        # program ignores: the main window takes the focus back first.
        subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)
        calculate("99999")
        GLib.timeout_add(1500, after_status)
        return False

    def after_status():
        print("== events after 99999 and Alt+C with the response window open")
        for event in events:
            print("  %s %s %s %r %r" % event)
        check_status_announced()
        loop.quit()
        return False

    GLib.timeout_add(1500, after_47)
    return False


pyatspi.Registry.registerEventListener(
    on_event, "object:state-changed:showing", "object:text-changed:insert")
loop = GLib.MainLoop()
GLib.timeout_add(500, run)
GLib.timeout_add(45000, loop.quit)
loop.run()
for failure in failures:
    print("FAIL: " + failure, file=sys.stderr)
sys.exit(1 if failures else 0)
