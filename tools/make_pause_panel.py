#!/usr/bin/env python3
"""Writes the battle's pause panel: assets/resources/PauseView.json.

Resume, the sound and vibration switches (the hangar's settings toggles) and leaving the battle, over a
dimmed, paused flight. Laid out for the portrait reference resolution 1080x1920, in the hangar screens'
style and with their builders. Standard library only. Run from anywhere: tools/make_pause_panel.py
"""
from make_hangar_screens import (DEEP, MUTED, ORANGE, PANEL, RAISED, WHITE, button, caption, image, label, node, pad,
                                 portrait_frame, rect, settings_toggle, stretch, write)


def animations():
    """"Show" pops the card up; "Hide" shrinks it while the whole panel fades."""
    return {"type": "AnimationController", "states": [
        {"name": "Show", "tracks": [{"path": "Card", "property": "scale",
                                     "curve": [[0, 0.7], [0.16, 1.04], [0.26, 1]]}]},
        {"name": "Hide", "tracks": [{"path": "Card", "property": "scale", "curve": [[0, 1], [0.25, 0.75]]},
                                    {"path": "", "property": "alpha", "curve": [[0, 1], [0.25, 0]]}],
         "length": 0.5}]}


def toggle(name, x, width, method, caption_text):
    """The hangar's settings toggle, raised off the card it sits on."""
    t = settings_toggle(name, x, width, method, caption_text)
    t["components"][1]["color"] = RAISED
    return t


def pause_view():
    settings = node("Settings", rect((0.5, 1), (0.5, 1), (0, -440), (590, 140), (0.5, 1)),
                    [{"type": "SettingsControl", "m_Sound": {"ref": "sound", "component": "Toggle"},
                      "m_Vibrate": {"ref": "vibrate", "component": "Toggle"}}],
                    [toggle("Sound", 0, 260, "SetSound", "SOUND"),
                     toggle("Vibrate", 300, 290, "SetVibrate", "VIBRATE")], id="settings")
    card = node("Card", rect((0.5, 0.5), (0.5, 0.5), (0, 40), (860, 920)), [image(PANEL, "UI/Rounded", True)], [
        label("Title", "PAUSED", 100, rect((0.5, 1), (0.5, 1), (0, -60), (800, 130), (0.5, 1)), WHITE),
        node("Resume", rect((0.5, 1), (0.5, 1), (0, -230), (700, 170), (0.5, 1)),
             [image(ORANGE, "UI/Rounded", True), button("root", "PauseView", "Claim"), pad("A"), pad("B")],
             [caption("RESUME", 72)]),
        settings,
        node("Leave", rect((0.5, 0), (0.5, 0), (0, 150), (700, 130), (0.5, 0)),
             [image(RAISED, "UI/Rounded", True), button("root", "PauseView", "NoThanks")],
             [caption("LEAVE BATTLE", 50)]),
        label("LeaveNote", "COUNTS AS A DEFEAT", 34, rect((0.5, 0), (0.5, 0), (0, 80), (700, 56), (0.5, 0)), MUTED),
    ])
    return node("PauseView", stretch(), [
        {"type": "PauseView"}, {"type": "CanvasGroup"}, animations(), portrait_frame(span_width=True)], [
        # Takes every touch, so nothing under the panel is pressed while the battle stands still.
        node("Dim", stretch(), [image(DEEP + "b8")]),
        card,
    ], id="root")


if __name__ == "__main__":
    write("PauseView", pause_view())
