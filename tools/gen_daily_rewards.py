#!/usr/bin/env python3
"""Writes the daily reward popup (content/templates/DailyRewardScreen.json:
a dimmed screen with seven day panels, four over three, and a continue
button) and the gem balance widget (content/templates/CurrencyBalanceButton.json).
Layout is in canvas reference units (1080 x 1920, origin at the centre, y up).
Run after editing; commit the output."""
import json
import pathlib

OUT = pathlib.Path(__file__).resolve().parent.parent / "content" / "templates"
TEXT, DIM, ACCENT = "#f3f6ff", "#9aa7c7", "#ffcf4a"
ROOT = "/DailyRewardScreen"
WINDOW = ROOT + "/Window"
# Day panels: four on the upper row, three below.
PANEL_POSITIONS = [(-345, 170), (-115, 170), (115, 170), (345, 170), (-230, -150), (0, -150), (230, -150)]


def text(t, size, color=TEXT, bold=False):
    return {"type": "Text", "text": t, "fontSize": size, "color": color, "bold": bold,
            "alignment": "MiddleCenter", "wrap": False, "bestFit": True, "minSize": 20}


def image(sprite, **extra):
    d = {"type": "Image", "sprite": sprite}
    d.update(extra)
    return d


def button(handler, target, graphic=".", **extra):
    b = {"type": "Button", "targetGraphic": graphic, "onClick": [{"target": target, "handler": handler}]}
    b.update(extra)
    return [{"type": "HitArea"}, b]


def day_panel(index, pos):
    day = index + 1
    path = f"{WINDOW}/Days/Day{day}"
    return {"name": f"Day{day}", "rect": {"pos": list(pos), "size": [210, 290]},
            "components": [
                image("sprites/ui/panel.svg", color="#2c3b6e"), {"type": "CanvasGroup"},
                {"type": "DailyRewardPanel", "txtDay": f"{path}/DayText", "txtReward": f"{path}/Reward",
                 "imgCheckmark": f"{path}/Checkmark", "imgCollectedBorder": f"{path}/Border",
                 "GemsRewardPlacement": f"{path}/Gem", "panelGroup": path, "dayFormat": "Day {0}"}],
            "children": [
                {"name": "Border", "active": False, "rect": {"anchor": "stretch", "size": [0, 0]},
                 "components": [image("sprites/ui/panel_border.svg")]},
                {"name": "DayText", "rect": {"pos": [0, 100], "size": [190, 60]}, "components": [text(f"Day {day}", 40, bold=True)]},
                {"name": "Gem", "rect": {"pos": [0, 5], "size": [110, 110]},
                 "components": [image("sprites/ui/gem.svg", preserveAspect=True)]},
                {"name": "Reward", "rect": {"pos": [0, -90], "size": [190, 64]}, "components": [text("0", 50, ACCENT, bold=True)]},
                {"name": "Checkmark", "active": False, "rect": {"pos": [72, 38], "size": [72, 72]},
                 "components": [image("sprites/ui/icon_check.svg", preserveAspect=True)]}]}


def popup():
    panels = [day_panel(i, p) for i, p in enumerate(PANEL_POSITIONS)]
    return {"name": "DailyRewardScreen", "rect": {"anchor": "stretch", "size": [0, 0]},
            "components": [{"type": "DailyRewards",
                            "allDayRewards": [f"{WINDOW}/Days/Day{i + 1}" for i in range(len(panels))],
                            "btnContinue": f"{WINDOW}/Continue"}],
            "children": [
                # The dim catches every touch, so nothing under the popup reacts.
                {"name": "Dim", "rect": {"anchor": "stretch", "size": [0, 0]},
                 "components": [image("sprites/ui/dim.svg", color="#000000b8"), {"type": "HitArea"}]},
                {"name": "Window", "rect": {"pos": [0, -40], "size": [1000, 1260]},
                 "components": [image("sprites/ui/panel.svg")],
                 "children": [
                     {"name": "Gift", "rect": {"pos": [0, 640], "size": [190, 190]},
                      "components": [image("sprites/ui/icon_gift.svg", preserveAspect=True)]},
                     {"name": "Title", "rect": {"pos": [0, 490], "size": [900, 100]},
                      "components": [text("Daily Reward", 74, ACCENT, bold=True)]},
                     {"name": "Subtitle", "rect": {"pos": [0, 405], "size": [900, 60]},
                      "components": [text("Play every day for bigger gifts", 40, DIM)]},
                     {"name": "Close", "rect": {"pos": [420, 560], "size": [110, 110]},
                      "components": [image("sprites/ui/button_round.svg")] + button("DailyRewards.OnCloseButton", ROOT),
                      "children": [{"name": "Icon", "rect": {"size": [60, 60]},
                                    "components": [image("sprites/ui/icon_close.svg")]}]},
                     {"name": "Days", "rect": {"size": [0, 0]}, "children": panels},
                     {"name": "Continue", "rect": {"pos": [0, -470], "size": [560, 150]},
                      "components": [image("sprites/ui/button_primary.svg"), {"type": "CanvasGroup", "alpha": 0.5}]
                      + button("DailyRewards.OnContinueButton", ROOT, interactable=False),
                      "children": [{"name": "Label", "rect": {"anchor": "stretch", "size": [0, 0]},
                                    "components": [text("Continue", 56, bold=True)]}]}]}]}


def balance_widget():
    return {"name": "CurrencyBalanceButton",
            "rect": {"anchor": "topRight", "pivot": [1, 1], "pos": [-40, -40], "size": [310, 112]},
            "components": [{"type": "CanvasGroup", "alpha": 0}, image("sprites/ui/button_secondary.svg"),
                           {"type": "CurrencyDisplay", "txtGemsBalance": "/CurrencyBalanceButton/Value"}],
            "children": [
                {"name": "Icon", "rect": {"anchor": "left", "pivot": [0, 0.5], "pos": [18, 0], "size": [80, 80]},
                 "components": [image("sprites/ui/gem_small.svg", preserveAspect=True)]},
                {"name": "Value", "rect": {"anchor": "stretch", "size": [-120, 0], "pos": [45, 0]},
                 "components": [text("0", 52, bold=True)]}]}


def main():
    for name, tree in (("DailyRewardScreen", popup()), ("CurrencyBalanceButton", balance_widget())):
        out = OUT / f"{name}.json"
        out.write_text(json.dumps(tree, indent=1, ensure_ascii=False) + "\n")
        print(f"wrote {out}")


if __name__ == "__main__":
    main()
