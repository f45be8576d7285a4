#!/usr/bin/env python3
"""Writes content/data/UIThemeSettings.json (the theme list the theme service
reads) from the per-theme descriptions in content/themes/*.json. Each theme's
blocks, tags and background become sprite tags; its palette becomes colour
tags (capitalised: "text" -> "Text"). Also writes data/UIThemes/DefaultTheme.json,
the theme used when themes are switched off. Run after tools/sprites/make_sprites.py."""
import json
import pathlib

ROOT = pathlib.Path(__file__).resolve().parent.parent / "content"

# name, unlocked from the start, gem price. The colour-blind and high-contrast
# themes are free: nobody should pay to be able to read the board.
THEMES = [("classic", 1, 0), ("ocean", 0, 300), ("sunset", 0, 400), ("clarity", 1, 0), ("contrast", 1, 0)]


def config(name, default_status, cost):
    theme = json.loads((ROOT / "themes" / f"{name}.json").read_text())
    sprites = [{"tagName": tag, "tagSprite": path} for tag, path in theme["blocks"].items()]
    sprites += [{"tagName": tag, "tagSprite": path} for tag, path in theme["tags"].items()]
    sprites.append({"tagName": "Background", "tagSprite": theme["background"]})
    colours = [{"tagName": key[0].upper() + key[1:], "tagColor": value} for key, value in theme["palette"].items()]
    return {
        "isEnabled": True,
        "themeName": name,
        "demoSprite": theme["preview"],
        "uiTheme": {"colorTags": colours, "spriteTags": sprites},
        "defaultStatus": default_status,
        "unlockCost": cost,
    }


def main():
    settings = {"useUIThemes": True, "defaultTheme": 0, "allThemeConfigs": [config(*t) for t in THEMES]}
    out = ROOT / "data" / "UIThemeSettings.json"
    out.write_text(json.dumps(settings, indent=1) + "\n")
    print(f"wrote {out}")
    default = ROOT / "data" / "UIThemes" / "DefaultTheme.json"
    default.parent.mkdir(exist_ok=True)
    default.write_text(json.dumps(settings["allThemeConfigs"][0]["uiTheme"], indent=1) + "\n")
    print(f"wrote {default}")


if __name__ == "__main__":
    main()
