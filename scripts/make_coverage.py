#!/usr/bin/python3
"""Writes docs/coverage.md: every component type the game registers, with the shipped scenes and
assets that place it, and for each type placed nowhere the reason it is left out.

The types are those the game folders register (ENGINE_REGISTER_COMPONENT in core/, characters/,
abilities/, creature/, puzzles/, encounters/); a type is placed where a scene or asset under data/
names it as a component ("type": "Name"). The reasons live in REASONS below, so a new type placed
nowhere, or a reason left standing for a type that is placed now, fails the check until this table
is mended.

    /usr/bin/python3 scripts/make_coverage.py            # write docs/coverage.md
    /usr/bin/python3 scripts/make_coverage.py --check    # exit 1 when docs/coverage.md is out of date
"""

import argparse
import os
import re
import sys

GAME_FOLDERS = ["core", "characters", "abilities", "creature", "puzzles", "encounters"]

# Why a registered type stands in no shipped scene or asset. Keep one line each.
ADDED_AT_RUN_TIME = "added at run time by the code that needs it, never placed in data"
SLIDE_INTRO = "part of the slide-show intro, which the game does not ship: its Introduction is the intro movie"
NO_BEHAVIOUR = "a component without fields or behaviour: nothing a player could meet"
REASONS = {
    "AnimatorSFX_Event": ADDED_AT_RUN_TIME + " (by `AnimatorSFX_Behaviour` on the animator's object)",
    "AutoDestroy": ADDED_AT_RUN_TIME + " (by the audio manager on each one-shot copy)",
    "FootstepsFX": ADDED_AT_RUN_TIME + " (by the creature builder on each foot)",
    "MouseEnterTween": ADDED_AT_RUN_TIME + " (by the UI manager on each button)",
    "PickupObjectDrop": ADDED_AT_RUN_TIME + " (on the copy of an object Reduze drops)",
    "SkinnedCollisionHelper": ADDED_AT_RUN_TIME + " (by the creature builder on each skinned part)",
    "AddNarration": SLIDE_INTRO,
    "AudioManagerIntro": SLIDE_INTRO,
    "CrossFade": SLIDE_INTRO,
    "Scene1Script": SLIDE_INTRO,
    "Scene3Script": SLIDE_INTRO,
    "SceneLength": SLIDE_INTRO,
    "SceneManagerIntro": SLIDE_INTRO,
    "SwitchMusic": SLIDE_INTRO + " (it hands the slides' music over)",
    "TriggerBehaviour": "a receiver of the proximity messages for tests, logging what reaches it",
    "TriggerController": "a stand-alone copy of the proximity pulse; the hub's own pulse is the one the game runs",
    "LightLure": "the code base of the two light lures; the regions place `Puzzle_LightPath` and `Puzzle_MetalButterfly`",
    "SingingCreature": "the code base of the singing animals; the regions place the animals themselves",
    "TurtleJumpSpot": "the code base of the ferry's jump spots; the Beach places the ferry's own spots",
    "CinematicCameraTrigger": "added at run time by the camera manager on the shot camera, whose trigger it forwards",
    "DontDestroyOnLoadScript": "carries sound across a scene change when scene data raises its fade; no scene change of the game keeps a sound playing",
    "InstantiateDontDestroyOnLoad": "each region places its ambience player (`AmbianceSFXController`) in its own scene, so no copy is made at load",
    "IntroQualitySettings": "an older first-run set-up whose preferences nothing reads; the graphics options are the game's own",
    "CheatCodeManager": NO_BEHAVIOUR,
    "DestroyMovementTimed": NO_BEHAVIOUR,
    "EditorAreaVisualisation": NO_BEHAVIOUR,
    "EnvironmentPlacer": NO_BEHAVIOUR,
    "Enums": NO_BEHAVIOUR,
    "ExampleRenderTexturePlayback": NO_BEHAVIOUR,
    "FabricClean": NO_BEHAVIOUR,
    "LeafBehaviour": NO_BEHAVIOUR,
    "WaterDepthPlatformSpecifics": NO_BEHAVIOUR,
}

REGISTER = re.compile(r"ENGINE_REGISTER_COMPONENT\((\w+)")
PLACED = re.compile(r'"type"\s*:\s*"(\w+)"')


def registered_types(root):
    types = set()
    for folder in GAME_FOLDERS:
        for base, _, files in os.walk(os.path.join(root, folder)):
            for name in files:
                if name.endswith(".cpp"):
                    with open(os.path.join(base, name), encoding="utf-8") as f:
                        types.update(REGISTER.findall(f.read()))
    return types


def placements(data):
    """Type -> sorted list of the data files (without .json) that name it as a component."""
    where = {}
    for base, _, files in os.walk(data):
        for name in files:
            if not name.endswith(".json"):
                continue
            path = os.path.join(base, name)
            with open(path, encoding="utf-8") as f:
                found = set(PLACED.findall(f.read()))
            label = os.path.relpath(path, data)[: -len(".json")]
            for type_name in found:
                where.setdefault(type_name, set()).add(label)
    return {t: sorted(files) for t, files in where.items()}


def render(types, where):
    lines = [
        "# Coverage: where each game type stands",
        "",
        "Every component type the game registers, with the shipped scenes and assets under `data/` that",
        "place it, and for each type placed nowhere the reason. Made by `scripts/make_coverage.py`; the",
        "test `CoverageUpToDate` fails when this page, the data or the reasons disagree.",
        "",
        "| type | placed in |",
        "|---|---|",
    ]
    for type_name in sorted(types, key=str.lower):
        files = where.get(type_name)
        if files:
            shown = ", ".join(f"`{f}`" for f in files[:6])
            if len(files) > 6:
                shown += f" and {len(files) - 6} more"
        else:
            shown = "nowhere: " + REASONS.get(type_name, "NO REASON GIVEN")
        lines.append(f"| `{type_name}` | {shown} |")
    return "\n".join(lines) + "\n"


def problems(types, where):
    found = []
    for type_name in sorted(types):
        if type_name not in where and type_name not in REASONS:
            found.append(f"'{type_name}' is placed nowhere and has no reason in REASONS")
        if type_name in where and type_name in REASONS:
            found.append(f"'{type_name}' is placed ({where[type_name][0]}) but REASONS still says why not")
    for type_name in sorted(set(REASONS) - types):
        found.append(f"REASONS names '{type_name}', which the game does not register")
    return found


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    args = parser.parse_args()
    root = os.path.abspath(args.root)
    types = registered_types(root)
    where = placements(os.path.join(root, "data"))
    text = render(types, where)
    issues = problems(types, where)
    page = os.path.join(root, "docs", "coverage.md")
    if args.check:
        old = open(page, encoding="utf-8").read() if os.path.exists(page) else ""
        if old != text:
            issues.append("docs/coverage.md is out of date: run scripts/make_coverage.py")
        for line in issues:
            print(f"coverage: {line}")
        return 1 if issues else 0
    with open(page, "w", encoding="utf-8") as f:
        f.write(text)
    for line in issues:
        print(f"coverage: {line}")
    return 1 if issues else 0


if __name__ == "__main__":
    sys.exit(main())
