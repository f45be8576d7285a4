#!/usr/bin/env python3
"""Writes the shape templates (content/templates/shapes/*.json) from the
ASCII drawings below. Each template has one child cell per cell of the
shape's bounding box, laid out on a 100-unit grid (x right, y up), active
where the drawing has an 'X'. Run after editing a drawing; commit the output.
"""
import json
import pathlib

# name: (drawing rows, top first)
STANDARD = {
    "Single": ["X"],
    "Bar2H": ["XX"], "Bar2V": ["X", "X"],
    "Bar3H": ["XXX"], "Bar3V": ["X", "X", "X"],
    "Bar4H": ["XXXX"], "Bar4V": ["X", "X", "X", "X"],
    "Bar5H": ["XXXXX"], "Bar5V": ["X", "X", "X", "X", "X"],
    "Square2": ["XX", "XX"],
    "Square3": ["XXX", "XXX", "XXX"],
    # small corners (three cells), in all four turns
    "CornerSmall0": ["X.", "XX"], "CornerSmall1": ["XX", "X."],
    "CornerSmall2": ["XX", ".X"], "CornerSmall3": [".X", "XX"],
    # large corners (five cells)
    "CornerLarge0": ["X..", "X..", "XXX"], "CornerLarge1": ["XXX", "X..", "X.."],
    "CornerLarge2": ["XXX", "..X", "..X"], "CornerLarge3": ["..X", "..X", "XXX"],
    # L and J (four cells)
    "L0": ["X.", "X.", "XX"], "L1": ["XXX", "X.."], "L2": ["XX", ".X", ".X"], "L3": ["..X", "XXX"],
    "J0": [".X", ".X", "XX"], "J1": ["X..", "XXX"], "J2": ["XX", "X.", "X."], "J3": ["XXX", "..X"],
    "T0": ["XXX", ".X."], "T1": [".X", "XX", ".X"], "T2": [".X.", "XXX"], "T3": ["X.", "XX", "X."],
    "S0": [".XX", "XX."], "S1": ["X.", "XX", ".X"],
    "Z0": ["XX.", ".XX"], "Z1": [".X", "XX", "X."],
    "Plus": [".X.", "XXX", ".X."],
}

ADVANCED = {
    "Rect2x3": ["XXX", "XXX"], "Rect3x2": ["XX", "XX", "XX"],
    "P0": ["XX", "XX", "X."], "P1": ["XXX", ".XX"], "P2": [".X", "XX", "XX"], "P3": ["XX.", "XXX"],
    "U0": ["X.X", "XXX"], "U1": ["XX", "X.", "XX"], "U2": ["XXX", "X.X"], "U3": ["XX", ".X", "XX"],
    "W0": ["X..", "XX.", ".XX"], "W1": [".XX", "XX.", "X.."],
    "W2": ["XX.", ".XX", "..X"], "W3": ["..X", ".XX", "XX."],
    "Y0": [".X", "XX", ".X", ".X"], "Y1": ["XXXX", ".X.."],
    "N0": [".X", ".X", "XX", "X."], "N1": ["XX..", ".XXX"],
    "F0": [".XX", "XX.", ".X."], "F1": [".X.", "XXX", "..X"],
    "TLong0": ["XXX", ".X.", ".X."], "TLong1": [".X.", ".X.", "XXX"],
    "LLong0": ["X.", "X.", "X.", "XX"], "LLong1": ["XXXX", "X..."],
    "Diagonal2A": ["X.", ".X"], "Diagonal2B": [".X", "X."],
    "Diagonal3A": ["X..", ".X.", "..X"], "Diagonal3B": ["..X", ".X.", "X.."],
}

CELL = 100


def template(name, rows, block_id):
    row_size, col_size = len(rows), len(rows[0])
    assert all(len(r) == col_size for r in rows), name
    children = []
    for r, line in enumerate(rows):
        for c, ch in enumerate(line):
            children.append({
                "template": "templates/ShapeCell.json",
                "name": f"cell-{r}-{c}",
                "active": ch == "X",
                "rect": {"pos": [c * CELL, -r * CELL]},
            })
    return {
        "name": name,
        "rect": {"size": [col_size * CELL, row_size * CELL]},
        "components": [
            {"type": "BlockShape", "rowSize": row_size, "columnSize": col_size,
             "blockId": block_id, "blockName": name},
            {"type": "HitArea"},
            {"type": "CanvasGroup"},
        ],
        "children": children,
    }


def main():
    out = pathlib.Path(__file__).resolve().parent.parent / "content" / "templates" / "shapes"
    out.mkdir(parents=True, exist_ok=True)
    for old in out.glob("*.json"):
        old.unlink()
    block_id = 0
    for catalogue in (STANDARD, ADVANCED):
        for name, rows in catalogue.items():
            block_id += 1
            (out / f"{name}.json").write_text(json.dumps(template(name, rows, block_id), indent=1) + "\n")
    print(f"wrote {block_id} shape templates to {out}")


if __name__ == "__main__":
    main()
