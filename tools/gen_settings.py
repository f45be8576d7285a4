#!/usr/bin/env python3
"""Writes content/data/GamePlaySettings.json: the shape catalogues with their
spawn weights per score threshold, the spawn profiles, the four mode records,
the tutorial record and the score and reward values. The tuning lives here,
in one readable place; run it after a change and commit the output.
"""
import json
import pathlib

from gen_shapes import ADVANCED, STANDARD

# Colour tag per shape family (theme tags, see content/themes).
COLOURS = [
    ("Single", "Pink"), ("Bar2", "Green"), ("Bar3", "Cyan"), ("Bar4", "Blue"), ("Bar5", "Purple"),
    ("Square2", "Yellow"), ("Square3", "Red"), ("CornerSmall", "Green"), ("CornerLarge", "Orange"),
    ("LLong", "Orange"), ("L", "Orange"), ("J", "Blue"), ("TLong", "Purple"), ("T", "Purple"),
    ("S", "Green"), ("Z", "Red"), ("Plus", "Pink"), ("Rect", "Yellow"), ("P", "Cyan"), ("U", "Blue"),
    ("W", "Pink"), ("Y", "Orange"), ("N", "Red"), ("F", "Green"), ("Diagonal", "Purple"),
]

# Weight per threshold index: gentle pieces early, big and awkward ones later. The last
# two thresholds are reached mostly on the 12 x 12 board, which deals by the same record
# and profile as the others: there the small pieces fade out so that its games end.
WEIGHTS = [
    ("Single", [3, 2, 1, 1, 0, 0, 0]), ("Bar2", [4, 3, 2, 2, 1, 0, 0]),
    ("Bar3", [4, 4, 3, 3, 2, 1, 0]), ("Bar4", [2, 3, 3, 3, 3, 3, 2]),
    ("Bar5", [1, 2, 3, 3, 4, 5, 5]), ("Square2", [4, 4, 3, 3, 2, 1, 0]),
    ("Square3", [1, 2, 2, 3, 4, 5, 6]), ("CornerSmall", [3, 3, 2, 2, 1, 1, 0]),
    ("CornerLarge", [1, 1, 2, 2, 3, 4, 5]), ("LLong", [1, 1, 2, 2, 3, 3, 3]),
    ("L", [2, 2, 2, 2, 2, 2, 1]), ("J", [2, 2, 2, 2, 2, 2, 1]), ("TLong", [1, 1, 2, 2, 3, 3, 3]),
    ("T", [1, 2, 2, 2, 2, 2, 1]), ("S", [1, 1, 2, 2, 3, 3, 2]), ("Z", [1, 1, 2, 2, 3, 3, 2]),
    ("Plus", [0, 1, 1, 2, 3, 4, 4]), ("Rect", [1, 2, 2, 2, 3, 3, 3]), ("P", [1, 1, 2, 2, 2, 2, 2]),
    ("U", [1, 1, 2, 2, 3, 3, 3]), ("W", [0, 1, 1, 2, 3, 3, 3]), ("Y", [0, 1, 1, 2, 3, 3, 3]),
    ("N", [0, 1, 1, 2, 3, 3, 3]), ("F", [0, 1, 1, 2, 3, 3, 3]), ("Diagonal", [1, 1, 1, 1, 2, 2, 2]),
]


def family_value(name, table):
    for prefix, value in table:
        if name.startswith(prefix):
            return value
    raise KeyError(name)


def catalogue(shapes, weight_scale=1):
    entries = []
    for index, name in enumerate(shapes):
        weights = [w * weight_scale for w in family_value(name, WEIGHTS)]
        entries.append({
            "blockIndex": index,
            "blockShape": f"@templates/shapes/{name}.json",
            "blockSpriteTag": family_value(name, COLOURS),
            "spawnProbability": weights[0],
            "spawnProbabalityThresholds": weights,
        })
    return entries


def profile(thresholds, min_sizes, max_sizes, placeable):
    return {
        "blockProbabilityThresholds": thresholds,
        "minBlockSizeByThreshold": min_sizes,
        "maxBlockSizeByThreshold": max_sizes,
        "placeableBlocks": placeable,
        "allBlocksPlaceable": [p == 3 for p in placeable],
        "standardBlockShapesInfo": catalogue(STANDARD),
        "advancedBlockShapesInfo": catalogue(ADVANCED),
    }


def mode(board, box_code, block, space, box_space, inactive, **extra):
    record = {
        "modeEnabled": True, "boardSize": board, "subGridSize": box_code,
        "blockSize": block, "blockSpace": space, "subGridSpace": box_space, "boardGridThickness": 24,
        "standardShapeAllowed": True, "advancedShapeAllowed": False,
        "spawnRotation": False, "spawnDuplicates": False, "allowRotation": False, "alwaysKeepFilled": False,
        "shapeInactiveSize": inactive, "shapeDragPositionOffset": 2.2,
        "addTimeLimits": False, "addBombs": False, "allowRescueGame": True, "saveProgress": True,
        "timeSettings": {"initialTime": 60, "addSecondsOnLineBreak": 10},
        "blastSettings": {"blastModeCounter": 9, "addBombAfterMoves": 5},
    }
    record.update(extra)
    return record


def main():
    settings = {
        "standardBlockShapesInfo": catalogue(STANDARD),
        "advancedBlockShapesInfo": catalogue(ADVANCED),
        "blockShapeSettings": [
            # 0: normal games
            profile([0, 1500, 4000, 8000, 15000, 30000, 60000], [6, 7, 8, 9, 12, 16, 21],
                    [12, 14, 15, 16, 20, 24, 27], [3, 3, 2, 1, 1, 0, 0]),
            # 1: a harder curve for experiments
            profile([0, 800, 2500, 5000], [7, 8, 9, 10], [14, 15, 16, 18], [3, 2, 1, 1]),
            # 2: daily challenge
            profile([0], [8], [15], [2]),
        ],
        # Board layouts fit a 1080 x 1920 canvas: the board is about 950 units wide.
        "tutorialModeSettings": mode("BoardSize_9X9", 0, 100, 4, 8, 0.5, allowRescueGame=False, saveProgress=False),
        "mode_6X6": mode("BoardSize_6X6", 0, 150, 5, 10, 0.42),
        "mode_8X8": mode("BoardSize_8X8", 1, 112, 4, 10, 0.48, addTimeLimits=True,
                         timeSettings={"initialTime": 60, "addSecondsOnLineBreak": 6}),
        "mode_9X9": mode("BoardSize_9X9", 0, 100, 4, 8, 0.5, addBombs=True,
                         blastSettings={"blastModeCounter": 9, "addBombAfterMoves": 5}),
        "mode_12X12": mode("BoardSize_12X12", 0, 74, 3, 6, 0.6, advancedShapeAllowed=True, allowRotation=True,
                           alwaysKeepFilled=True),
        "rewardOnGameOver": True,
        "giveFixedReward": False,
        "fixedRewardAmount": 0,
        "rewardPerLineCompleted": 1.0,
        "blockScore": 10,
        "blockBreakScore": 10,
        "singleLineBreakScore": 50,
        "multiLineScoreMultiplier": 30,
        "subsequentLineBreakBonus": 50,
        "subsequentLineMultiplier": 2,
        "useProbabilityThresholds": True,
    }
    out = pathlib.Path(__file__).resolve().parent.parent / "content" / "data" / "GamePlaySettings.json"
    out.write_text(json.dumps(settings, indent=1) + "\n")
    print(f"wrote {out}")


if __name__ == "__main__":
    main()
