#!/usr/bin/env python3
"""Writes content/templates/AchievementsScreen.json: the achievements screen with its row
template, a page of rows, the page buttons and the close button, and
content/templates/AchievementToast.json, the toast of a completed achievement, and
content/templates/SocialSigninMessage.json, the dialog of a failed sign-in. Layout in
canvas reference units (1080 x 1920, y up). Run after editing; commit the output."""
import json
import pathlib

TEMPLATES = pathlib.Path(__file__).resolve().parent.parent / "content" / "templates"
TEXT, DIM = "#f3f6ff", "#9aa7c7"
ROOT = "/AchievementsScreen"


def text(t, size, color=TEXT, bold=False, align="MiddleCenter", **extra):
    d = {"type": "Text", "text": t, "fontSize": size, "color": color, "bold": bold, "alignment": align,
         "bestFit": True, "minSize": 22}
    d.update(extra)
    return d


def tagged(tag):
    return {"type": "Orvane.Localization.LocalizedText", "txtTag": tag}


def image(sprite, **extra):
    d = {"type": "Image", "sprite": sprite}
    d.update(extra)
    return d


def button(handler, path):
    return [{"type": "HitArea"},
            {"type": "Button", "targetGraphic": ".", "pressedScale": 0.95,
             "onClick": [{"target": ROOT, "handler": f"AchievementsScreen.{handler}"}]}]


def row_template():
    """One achievement; the screen copies it per row and fills it."""
    return {"name": "RowTemplate", "active": False, "rect": {"anchor": "top", "pivot": [0.5, 1], "size": [920, 150]},
            "components": [image("sprites/ui/button_secondary.svg", color="#ffffffb0"), {"type": "RightToLeftRow"}],
            "children": [
                {"name": "Icon", "rect": {"pos": [-385, 0], "size": [96, 96]},
                 "components": [image("sprites/ui/icon_star.svg", preserveAspect=True),
                                {"type": "ImageColorTag", "colorTag": "Accent"}, {"type": "CanvasGroup"}]},
                {"name": "Name", "rect": {"pos": [-45, 30], "size": [570, 74]},
                 "components": [text("", 44, bold=True, align="MiddleLeft", wrap=False), {"type": "Orvane.Localization.LocalizedText"}]},
                {"name": "Description", "rect": {"pos": [-45, -34], "size": [570, 66]},
                 "components": [text("", 30, DIM, align="MiddleLeft", lineSpacing=0.9), {"type": "Orvane.Localization.LocalizedText"}]},
                {"name": "Percent", "rect": {"pos": [330, 20], "size": [160, 52]},
                 "components": [text("0%", 38, TEXT, bold=True, wrap=False)]},
                {"name": "Bar", "rect": {"pos": [330, -28], "size": [150, 22]}, "children": [
                    {"name": "Track", "rect": {"anchor": "stretch", "size": [0, 0]},
                     "components": [image("sprites/ui/progress_bg.svg")]},
                    {"name": "Fill", "rect": {"anchor": "stretch", "size": [0, 0]},
                     "components": [image("sprites/ui/progress_fill.svg", fillMethod="Horizontal")]}]},
                {"name": "Done", "rect": {"pos": [330, 0], "size": [92, 92]},
                 "components": [image("sprites/ui/icon_check.svg", preserveAspect=True),
                                {"type": "ImageColorTag", "colorTag": "Accent"}]}]}


def page_button(name, handler, icon, x, mirrored):
    return {"name": name, "rect": {"pos": [x, -715], "size": [110, 110]},
            "components": [image("sprites/ui/button_round.svg")] + button(handler, name),
            "children": [{"name": "Icon", "rect": {"size": [64, 64], "rot": 180 if mirrored else 0},
                          "components": [image(icon, preserveAspect=True)]}]}


def screen():
    window = {"name": "Window", "rect": {"size": [1000, 1800]}, "components": [image("sprites/ui/panel.svg")],
              "children": [
                  {"name": "Title", "rect": {"pos": [0, 810], "size": [820, 120]},
                   "components": [text("Achievements", 80, bold=True), tagged("txtAchievements")]},
                  {"name": "Summary", "rect": {"pos": [0, 722], "size": [820, 60]},
                   "components": [text("", 40, DIM)]},
                  {"name": "Content", "rect": {"pos": [0, 14], "size": [920, 1312]}},
                  # Page arrows keep their sides in every language, as a book's page numbers do.
                  {"name": "Pager", "rect": {"pos": [0, 0], "size": [1000, 1800]},
                   "children": [
                       page_button("Previous", "OnPreviousPage", "sprites/ui/icon_back.svg", -150, False),
                       {"name": "Page", "rect": {"pos": [0, -715], "size": [180, 80]},
                        "components": [text("1 / 2", 44, DIM, bold=True, wrap=False)]},
                       page_button("Next", "OnNextPage", "sprites/ui/icon_back.svg", 150, True)]},
                  {"name": "Close", "rect": {"pos": [0, -835], "size": [460, 110]},
                   "components": [image("sprites/ui/button_secondary.svg")] + button("OnCloseButton", "Close"),
                   "children": [{"name": "Label", "rect": {"anchor": "stretch", "size": [0, 0]},
                                 "components": [text("Close", 46, bold=True), tagged("txtClose")]}]},
                  row_template()]}
    return {"name": "AchievementsScreen", "rect": {"anchor": "stretch", "size": [0, 0]},
            "components": [{"type": "CanvasGroup"},
                           {"type": "AchievementsScreen", "rowTemplate": f"{ROOT}/Window/RowTemplate",
                            "content": f"{ROOT}/Window/Content", "txtPage": f"{ROOT}/Window/Pager/Page",
                            "txtSummary": f"{ROOT}/Window/Summary",
                            "previousButton": f"{ROOT}/Window/Pager/Previous",
                            "nextButton": f"{ROOT}/Window/Pager/Next", "rowsPerPage": 8, "rowSpacing": 164},
                           {"type": "FocusScope", "cancelButton": f"{ROOT}/Window/Close"}],
            "children": [
                {"name": "Dim", "rect": {"anchor": "stretch", "size": [0, 0]},
                 "components": [image("sprites/ui/dim.svg", color="#000000b8"), {"type": "HitArea"}, {"type": "ScreenFill"}]},
                window]}


def toast():
    """A card that slides down from the top edge. It has no hit area: touches go through."""
    return {"name": "AchievementToast", "rect": {"anchor": "stretch", "size": [0, 0]},
            "components": [{"type": "AchievementToastController", "toastContainer": "/AchievementToast/Card",
                            "toastText": "/AchievementToast/Card/Text"}],
            "children": [{"name": "Card", "active": False, "rect": {"anchor": "bottom", "size": [920, 150]},
                          "components": [image("sprites/ui/panel_solid.svg"), {"type": "RightToLeftRow"}],
                          "children": [
                              {"name": "Icon", "rect": {"pos": [-380, 0], "size": [92, 92]},
                               "components": [image("sprites/ui/icon_trophy.svg", preserveAspect=True),
                                              {"type": "ImageColorTag", "colorTag": "Accent"}]},
                              {"name": "Text", "rect": {"pos": [50, 0], "size": [740, 110]},
                               "components": [text("", 42, bold=True, wrap=False)]}]}]}


def signin_message():
    """Shown when the platform's sign-in failed; the manager sets its text."""
    root = "/SocialSigninMessage"
    return {"name": "SocialSigninMessage", "rect": {"anchor": "stretch", "size": [0, 0]},
            "components": [{"type": "SocialSigninMessage", "mainText": f"{root}/Window/mainText"}],
            "children": [
                {"name": "Dim", "rect": {"anchor": "stretch", "size": [0, 0]},
                 "components": [image("sprites/ui/dim.svg", color="#000000b8"), {"type": "HitArea"}, {"type": "ScreenFill"}]},
                {"name": "Window", "rect": {"size": [900, 600]}, "components": [image("sprites/ui/panel.svg")],
                 "children": [
                     {"name": "mainText", "rect": {"pos": [0, 80], "size": [780, 300]},
                      "components": [text("", 46)]},
                     {"name": "Ok", "rect": {"pos": [0, -190], "size": [420, 120]},
                      "components": [image("sprites/ui/button_primary.svg"), {"type": "HitArea"},
                                     {"type": "Button", "targetGraphic": ".", "pressedScale": 0.95,
                                      "onClick": [{"target": root, "handler": "SocialSigninMessage.OnCloseButton"}]}],
                      "children": [{"name": "Label", "rect": {"anchor": "stretch", "size": [0, 0]},
                                    "components": [text("OK", 50, "#18203a", bold=True), tagged("txtOk")]}]}]}]}


def main():
    for name, tree in (("AchievementsScreen.json", screen()), ("AchievementToast.json", toast()),
                       ("SocialSigninMessage.json", signin_message())):
        (TEMPLATES / name).write_text(json.dumps(tree, indent=1, ensure_ascii=False) + "\n")
        print(f"wrote {TEMPLATES / name}")


if __name__ == "__main__":
    main()
