#!/usr/bin/env python3
"""Writes content/scenes/Main.json, the main scene: the services, the home
panel with the four mode buttons, the game panel (top bar, timer, board,
tray, floating score labels), the daily reward popup and the gem balance. Layout is in canvas reference units (1080 x
1920, origin at the centre, y up). Run after editing; commit the output."""
import json
import pathlib

OUT = pathlib.Path(__file__).resolve().parent.parent / "content" / "scenes" / "Main.json"
TEXT, DIM, ACCENT, PINK = "#f3f6ff", "#9aa7c7", "#ffcf4a", "#ff5b9f"


def rect(**k):
    return k


def text(t, size, color=TEXT, bold=False, align="MiddleCenter", **extra):
    d = {"type": "Text", "text": t, "fontSize": size, "color": color, "bold": bold, "alignment": align}
    d.update(extra)
    return d


def image(sprite=None, **extra):
    d = {"type": "Image"}
    if sprite:
        d["sprite"] = sprite
    d.update(extra)
    return d


def sprite_tag(tag):
    return {"type": "ImageSpriteTag", "spriteTag": tag}


def text_tag(tag):
    return {"type": "TextColorTag", "colorTag": tag}


def button(handler, target, argument=None, graphic="."):
    binding = {"target": target, "handler": handler}
    if argument is not None:
        binding["argument"] = str(argument)
    return [{"type": "HitArea"}, {"type": "Button", "targetGraphic": graphic, "onClick": [binding]}]


MODES = [("Classic", "6 × 6", "mode_6x6", 1, (-235, 150)), ("Timed", "8 × 8", "mode_8x8", 2, (235, 150)),
         ("Blast", "9 × 9", "mode_9x9", 3, (-235, -320)), ("Advanced", "12 × 12", "mode_12x12", 4, (235, -320))]


def mode_button(title, size, icon, value, pos):
    return {"name": f"Btn{title}", "rect": rect(pos=list(pos), size=[430, 430]),
            "components": [image("sprites/ui/panel.svg")] + button("ModeLauncher.OnModeButton", "/Services/ModeLauncher", value),
            "children": [
                {"name": "Icon", "rect": rect(pos=[0, 45], size=[250, 250]),
                 "components": [image(f"sprites/ui/{icon}.svg", preserveAspect=True)]},
                {"name": "Title", "rect": rect(pos=[0, -130], size=[400, 70]),
                 "components": [text(title, 52, bold=True), text_tag("Text")]},
                {"name": "Size", "rect": rect(pos=[0, -180], size=[400, 50]),
                 "components": [text(size, 36, DIM), text_tag("TextDim")]}]}


def home_panel():
    return {"name": "HomePanel", "rect": rect(anchor="stretch", size=[0, 0]), "children": [
        {"name": "Logo", "rect": rect(anchor="top", pivot=[0.5, 1], pos=[0, -150], size=[900, 300]),
         "components": [image("sprites/ui/logo.svg", preserveAspect=True)]},
        {"name": "Tagline", "rect": rect(anchor="top", pivot=[0.5, 1], pos=[0, -470], size=[960, 80]),
         "components": [text("Fit the blocks. Clear the lines.", 46, DIM), text_tag("TextDim")]},
        *[mode_button(*m) for m in MODES],
        switch_button("SoundButton", "SoundToggleLabel", "Sound: On", -250),
        switch_button("MusicButton", "MusicToggleLabel", "Music: Off", 250),
        {"name": "ThemeButton", "rect": rect(anchor="topLeft", pivot=[0, 1], pos=[40, -40], size=[130, 130]),
         "components": [image("sprites/ui/button_round.svg")] + button("SelectTheme.Open", "/Canvas/SelectTheme"),
         "children": [{"name": "Icon", "rect": rect(size=[76, 76]), "components": [image("sprites/ui/icon_palette.svg")]}]}]}


def switch_button(name, kind, label, x):
    return {"name": name, "rect": rect(anchor="bottom", pos=[x, 170], size=[460, 140]),
            "components": [image("sprites/ui/button_secondary.svg"), {"type": kind, "label": "Label"}]
            + button(f"{kind}.OnPressed", f"/Canvas/HomePanel/{name}"),
            "children": [{"name": "Label", "rect": rect(anchor="stretch", size=[0, 0]),
                          "components": [text(label, 46, bold=True), text_tag("Text")]}]}


def theme_button_template():
    """One row of the theme screen; SelectTheme copies it per theme."""
    return {"name": "ThemeButtonTemplate", "active": False, "rect": rect(anchor="top", pivot=[0.5, 1], size=[900, 220]),
            "components": [image("sprites/ui/panel.svg"),
                           {"type": "ThemeButton", "txtThemeName": "Name", "imgDemo": "Demo", "activeState": "Active",
                            "selectButton": "Select", "unlockButton": "Unlock", "txtUnlockCost": "Unlock/Cost",
                            "priceIcon": "Unlock/Gem"}]
            + button("ThemeButton.OnButtonPressed", "."),
            "children": [
                {"name": "Demo", "rect": rect(anchor="left", pivot=[0, 0.5], pos=[24, 0], size=[180, 180]),
                 "components": [image(None, preserveAspect=True)]},
                {"name": "Name", "rect": rect(anchor="left", pivot=[0, 0.5], pos=[230, 0], size=[340, 90]),
                 "components": [text("", 54, bold=True, align="MiddleLeft", wrap=False), text_tag("Text")]},
                {"name": "Active", "rect": rect(anchor="right", pivot=[1, 0.5], pos=[-30, 0], size=[260, 110]),
                 "children": [{"name": "Check", "rect": rect(anchor="left", pivot=[0, 0.5], size=[70, 70]),
                               "components": [image("sprites/ui/icon_check.svg")]},
                              {"name": "Label", "rect": rect(anchor="stretch", size=[-80, 0], pos=[40, 0]),
                               "components": [text("In use", 44, ACCENT, bold=True), text_tag("Accent")]}]},
                {"name": "Select", "rect": rect(anchor="right", pivot=[1, 0.5], pos=[-30, 0], size=[260, 110]),
                 "components": [image("sprites/ui/button_secondary.svg")],
                 "children": [{"name": "Label", "rect": rect(anchor="stretch", size=[0, 0]),
                               "components": [text("Select", 44, bold=True), text_tag("Text")]}]},
                {"name": "Unlock", "rect": rect(anchor="right", pivot=[1, 0.5], pos=[-30, 0], size=[260, 110]),
                 "components": [image("sprites/ui/button_primary.svg")],
                 "children": [{"name": "Gem", "rect": rect(anchor="left", pivot=[0, 0.5], pos=[24, 0], size=[64, 64]),
                               "components": [image("sprites/ui/gem_small.svg", preserveAspect=True)]},
                              {"name": "Cost", "rect": rect(anchor="stretch", size=[-100, 0], pos=[40, 0]),
                               "components": [text("0", 48, "#18203a", bold=True, wrap=False)]}]}]}


def select_theme_panel():
    return {"name": "SelectTheme", "active": False, "rect": rect(anchor="stretch", size=[0, 0]),
            "components": [{"type": "SelectTheme", "themeButtonTemplate": "ThemeButtonTemplate", "content": "Content",
                            "currencyBalanceButton": "/Canvas/CurrencyBalanceButton",
                            "gemBalanceIcon": "/Canvas/CurrencyBalanceButton/Icon"}],
            "children": [
                {"name": "Dim", "rect": rect(anchor="stretch", size=[0, 0]),
                 "components": [image("sprites/ui/dim.svg", color="#000000d0"), {"type": "HitArea"}]},
                {"name": "Title", "rect": rect(anchor="top", pivot=[0.5, 1], pos=[0, -200], size=[900, 110]),
                 "components": [text("Themes", 84, bold=True), text_tag("Text")]},
                {"name": "Content", "rect": rect(anchor="top", pivot=[0.5, 1], pos=[0, -360], size=[900, 1300])},
                {"name": "Close", "rect": rect(anchor="bottom", pos=[0, 150], size=[460, 140]),
                 "components": [image("sprites/ui/button_secondary.svg")] + button("SelectTheme.OnCloseButton", "/Canvas/SelectTheme"),
                 "children": [{"name": "Label", "rect": rect(anchor="stretch", size=[0, 0]),
                               "components": [text("Close", 46, bold=True), text_tag("Text")]}]},
                theme_button_template()]}


def top_bar():
    return {"name": "TopBar", "rect": rect(anchor="top", pivot=[0.5, 1], pos=[0, -40], size=[1000, 200]), "children": [
        {"name": "HomeButton", "rect": rect(anchor="left", pivot=[0, 0.5], pos=[0, 0], size=[130, 130]),
         "components": [image("sprites/ui/button_round.svg")] + button("ModeLauncher.GoHome", "/Services/ModeLauncher"),
         "children": [{"name": "Icon", "rect": rect(size=[76, 76]), "components": [image("sprites/ui/icon_home.svg")]}]},
        {"name": "Score", "rect": rect(size=[560, 160]),
         "components": [text("0", 118, bold=True, wrap=False), text_tag("Text")]},
        {"name": "Best", "rect": rect(anchor="right", pivot=[1, 0.5], pos=[0, 0], size=[260, 90]), "children": [
            {"name": "Crown", "rect": rect(anchor="left", pivot=[0, 0.5], size=[72, 72]),
             "components": [image("sprites/ui/icon_crown.svg")]},
            {"name": "Value", "rect": rect(anchor="stretch", size=[-86, 0], pos=[43, 0]),
             "components": [text("0", 50, ACCENT, bold=True, align="MiddleLeft", wrap=False), text_tag("Accent")]}]}]}


def timer_bar():
    return {"name": "TimerBar", "active": False, "rect": rect(anchor="top", pivot=[0.5, 1], pos=[0, -262], size=[900, 34]),
            "components": [{"type": "TimeModeProgresssBar", "imgTimerBar": "Fill"}],
            "children": [
                {"name": "Track", "rect": rect(anchor="stretch", size=[0, 0]), "components": [image("sprites/ui/progress_bg.svg")]},
                {"name": "Fill", "rect": rect(anchor="stretch", size=[0, 0]),
                 "components": [image("sprites/ui/progress_fill.svg", fillMethod="Horizontal")]}]}


def board():
    return {"name": "Board", "rect": rect(pos=[0, 130], size=[948, 948]), "children": [
        {"name": "Frame", "rect": rect(anchor="stretch", size=[64, 64]),
         "components": [image("sprites/themes/classic/board_frame.svg"), sprite_tag("BoardFrame")]},
        {"name": "Background", "rect": rect(anchor="stretch", size=[26, 26]),
         "components": [image("sprites/themes/classic/board_bg.svg"), sprite_tag("BoardBackground")]},
        {"name": "Cells", "rect": rect(size=[0, 0])}]}


def tray():
    slots = [{"name": f"Slot{i}", "rect": rect(pos=[x, 0], size=[330, 330]),
              "components": [image("sprites/themes/classic/tray_slot.svg"), sprite_tag("TraySlot"), {"type": "ShapeContainer"}]}
             for i, x in enumerate([-350, 0, 350])]
    return {"name": "Tray", "rect": rect(anchor="bottom", pos=[0, 330], size=[1080, 380]), "children": slots}


def floating(name, size, color, stack, box):
    """A floating label: a dark copy behind the face keeps it readable over bright blocks; the
    labels of a move start `stack` units apart and rise together, so they never overlap."""
    face = text("", size, color, bold=True, wrap=False)
    return {"name": name, "rect": rect(size=box),
            "components": [{"type": "ScoreAnimator", "txtAnimatingScore": "Face", "txtShadow": "Shadow",
                            "rise": 160, "stackOffset": stack}],
            "children": [{"name": "Shadow", "rect": rect(anchor="stretch", size=[0, 0], pos=[5, -6]),
                          "components": [dict(face, color="#070a16")]},
                         {"name": "Face", "rect": rect(anchor="stretch", size=[0, 0]), "components": [face]}]}


def game_panel():
    return {"name": "GamePanel", "active": False, "rect": rect(anchor="stretch", size=[0, 0]),
            "components": [
                {"type": "GamePlayUI", "gamePlay": ".", "scoreManager": ".", "timeModeProgresssBar": "TimerBar"},
                {"type": "GamePlay", "boardGenerator": ".", "blockShapeController": ".", "bombTemplate": "@templates/Bomb.json"},
                {"type": "BoardGenerator", "blockTemplate": "@templates/Block.json", "blockRoot": "Board/Cells",
                 "boardBorder": "Board/Frame", "boardBG": "Board/Background", "boardContainer": "Board"},
                {"type": "BlockShapesController", "allShapeContainers": ["Tray/Slot0", "Tray/Slot1", "Tray/Slot2"],
                 "blockShapePlacementChecker": "."},
                {"type": "BlockShapePlacementChecker"},
                {"type": "ScoreManager", "txtScore": "TopBar/Score", "txtBestScore": "TopBar/Best/Value",
                 "blockShapeController": ".", "scoreAnimator": "FloatScore", "lineAnimator": "FloatLine",
                 "streakAnimator": "FloatStreak"},
                {"type": "GameProgressTracker"}],
            "children": [top_bar(), timer_bar(), board(), tray(),
                         floating("FloatScore", 78, TEXT, 0, [600, 120]),
                         floating("FloatLine", 62, ACCENT, 130, [700, 100]),
                         floating("FloatStreak", 58, PINK, 250, [700, 100])]}


def services():
    slots = [f"/Canvas/GamePanel/Tray/Slot{i}" for i in range(3)]
    sounds = {"btnPressSound": "button_click", "addGemsSound": "gem", "addScoreSoundChord": "add_score",
              "addGemsSoundChord": "add_score", "blockPickSound": "pick", "blockPlaceSound": "place",
              "blockResetSound": "reset", "lineBreakSound1": "line_break_1", "lineBreakSound2": "line_break_2",
              "lineBreakSound3": "line_break_3", "lineBreakSound4": "line_break_4"}
    audio = {"type": "AudioController", **{k: f"sounds/{v}.wav" for k, v in sounds.items()}}

    def service(name, component):
        return {"name": name, "components": [component]}

    return {"name": "Services", "children": [
        service("EventSystem", {"type": "EventSystem"}),
        service("InputManager", {"type": "InputManager", "eventSystem": "/Services/EventSystem"}),
        service("MainThreadDispatcher", {"type": "MainThreadDispatcher"}),
        service("ProfileManager", {"type": "ProfileManager"}),
        service("SessionManager", {"type": "SessionManager"}),
        service("CurrencyManager", {"type": "CurrencyManager"}),
        service("DailyRewardManager", {"type": "DailyRewardManager", "dailyRewardsPopup": "/Canvas/DailyRewardScreen"}),
        service("ThemeManager", {"type": "ThemeManager"}),
        service("AudioController", audio),
        service("UIFeedback", {"type": "UIFeedback"}),
        service("BlockZoltGameManager", {"type": "BlockZoltGameManager"}),
        service("BlockSettingsController", {"type": "BlockSettingsController", "allShapeContainers": slots}),
        service("ModeLauncher", {"type": "ModeLauncher", "homePanel": "/Canvas/HomePanel", "gamePanel": "/Canvas/GamePanel"})]}


def main():
    canvas = {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Background", "rect": rect(anchor="stretch", size=[0, 0]),
         "components": [image("sprites/ui/background.svg"), sprite_tag("Background")]},
        home_panel(), game_panel(), select_theme_panel(),
        {"name": "DailyRewardScreen", "template": "templates/DailyRewardScreen.json", "active": False,
         "components": [{"type": "DailyRewards", "currencyBalanceButton": "/Canvas/CurrencyBalanceButton",
                        "gemBalanceIcon": "/Canvas/CurrencyBalanceButton/Icon"}]},
        {"name": "CurrencyBalanceButton", "template": "templates/CurrencyBalanceButton.json"}]}
    music = {"name": "BackgroundMusic", "components": [{"type": "BackgroundMusic", "BGMusicMain": "sounds/music_loop.ogg"}]}
    OUT.write_text(json.dumps({"roots": [services(), music, canvas]}, indent=1, ensure_ascii=False) + "\n")
    print(f"wrote {OUT}")


if __name__ == "__main__":
    main()
