#!/usr/bin/python3
"""Writes docs/coverage.md: every component type the game registers, the regions whose shipped
scenes and assets place it, and the flows that woke it; for a type placed nowhere, the reason it is
left out, and for a type placed but woken by no flow, the reason for that.

The types are those the game folders register (ENGINE_REGISTER_COMPONENT in core/, characters/,
abilities/, creature/, puzzles/, encounters/); a type is placed where a scene or asset under data/
names it as a component ("type": "Name"). What woke comes from the flows' type reports: each flow
test writes the types its runs woke (`brisal --flow F --report-types DIR/NAME.types`, one name a
line) to the build tree's `type-reports` folder. The reasons live in REASONS and NOT_WOKEN below.

    # after the flows have played (ctest --preset dev -L flow):
    /usr/bin/python3 scripts/make_coverage.py                  # write docs/coverage.md
    /usr/bin/python3 scripts/make_coverage.py --check          # exit 1 when docs/coverage.md is out of date
    /usr/bin/python3 scripts/make_coverage.py --gather         # exit 1 when a placed type woke in no flow
    ... --reports DIR                                          # the reports (default build/dev/type-reports)

--check also fails on a type placed nowhere without a reason, or a reason left for a type that is
placed now. --gather fails on a flow without a report, a placed type that woke in no flow and is
not in NOT_WOKEN, a NOT_WOKEN entry for a type some flow woke, and a flow the page names for a type
that flow did not wake.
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
FRONT = "the front a lower folder calls, which a component above it derives from; the data places "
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
    "CinematicVolume": "the code base of the story volumes; the regions place the volumes themselves",
    "SuperSpiderSpot": "the code base of the super spider's three spots; Pink Hills places the spots themselves",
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
    "TurtleBlockedPaths": FRONT + "`Puzzle_LobsterRace`",
    "MoleChain": FRONT + "`Puzzle_Mole`",
    "EggnutMoles": FRONT + "`Puzzle_Mole_Advanced`",
    "SquirrelRow": FRONT + "`Squirrel_Puzzle`",
    "PowerChain": FRONT + "`Puzzle_PowerConnect`",
    "SymbolGate": FRONT + "`Puzzle_ConnectionPart`",
    "RockTarget": FRONT + "`SpiderFighting`",
    "WoolCollector": FRONT + "`AphidWoolTransport`",
    "MagnetTrain": FRONT + "`Puzzle_TrainMovement`",
    "AbilityIconSlot": FRONT + "`FeedBackIcon`",
    "ReduzeAbilityButton": FRONT + "`ReduzeAbility_Button`",
    "RovuzaAbilityButton": FRONT + "`RovuzaAbility_Button`",
    "ReduzeAbilityMarker": FRONT + "`ReduzeAbility_Object`",
    "RovuzaAbilityMarker": FRONT + "`RovuzaAbility_Object`",
    "RovuzaAnchors": FRONT + "`RovuzaLocations`",
    "ScanTarget": FRONT + "`ScanableObject`",
    "ScanWave": FRONT + "`ScannerEffect`",
    "PickupSpot": FRONT + "`AbilityResult_PickUp_Component`",
    "CarriedPickup": FRONT + "`PickupObjectDrop`",
    "ReduzeCreature": FRONT + "`CreatureController`",
    "ReduzeLimb": FRONT + "`BodyPart`",
    "FabricDefinition": FRONT + "`Fabric`",
    "RewardPopups": FRONT + "`FeedbackUIController`",
    "KnittingStand": FRONT + "`KnittingMachineController`",
    "BluePrintStand": FRONT + "`BluePrintMachineController`",
    "BluePrintPuzzle": FRONT + "`BluePrintMachine`",
    "MemoryStand": FRONT + "`MemoryMachineController`",
    "MoonMemoryStand": FRONT + "`MoonMemoryMachineController`",
    "MagnetStand": FRONT + "`MagnetMachineController`",
    "MagnetStop": FRONT + "`MagnetMachine`",
    "KnittingScreen": FRONT + "`KnittingMachineUIController`",
    "BlueprintCard": FRONT + "`KnittingMachineAnimalBlueprint`",
    "AbilityCard": FRONT + "`KnittingMachineAbilityImageState`",
    "BluePrintScreen": FRONT + "`BluePrintMachineUIController`",
    "MagnetScreen": FRONT + "`MagnetMachineUIController`",
    "MachineStand": FRONT + "the five machine controllers",
}

# Why a type the shipped data places wakes in no flow. Keep one line each; a type some flow wakes
# must not stand here.
DEFINITION = ("a definition the ability registry (`AbilitiesDatabase`) copies from its child objects as it wakes, "
              "switching them off before they wake in turn")
SAVE_TEST_SCENE = ("placed only in the save-store test scene `10. SaveSystemTest`, which no progression state names, "
                   "so nothing a player does loads it")
NOT_WOKEN = {
    "ReduzeAbility": DEFINITION,
    "RovuzaAbility": DEFINITION,
    "LogRenderer": SAVE_TEST_SCENE,
    "SaveSystemTester": SAVE_TEST_SCENE,
}

REGISTER = re.compile(r"ENGINE_REGISTER_COMPONENT\((\w+)")
PLACED = re.compile(r'"type"\s*:\s*"(\w+)"')
PREFAB = re.compile(r'"prefab"\s*:\s*"([^"]+)"')
SCENE_NUMBER = re.compile(r"^\d+\.\s*")
SHARED = "shared"   # the regions of an asset no scene places: the code loads it where it is needed
SHOWN_FLOWS = 6     # flows named for a type; the rest are counted


def registered_types(root):
    types = set()
    for folder in GAME_FOLDERS:
        for base, _, files in os.walk(os.path.join(root, folder)):
            for name in files:
                if name.endswith(".cpp"):
                    with open(os.path.join(base, name), encoding="utf-8") as f:
                        types.update(REGISTER.findall(f.read()))
    return types


def data_files(data):
    """Label (the path under data/ without .json) -> the file's text, for every .json."""
    texts = {}
    for base, _, files in os.walk(data):
        for name in files:
            if name.endswith(".json"):
                path = os.path.join(base, name)
                with open(path, encoding="utf-8") as f:
                    texts[os.path.relpath(path, data)[: -len(".json")].replace(os.sep, "/")] = f.read()
    return texts


def placements(texts):
    """Type -> sorted list of the data files that name it as a component."""
    where = {}
    for label, text in texts.items():
        for type_name in set(PLACED.findall(text)):
            where.setdefault(type_name, set()).add(label)
    return {t: sorted(files) for t, files in where.items()}


def file_regions(texts):
    """Label -> the regions (scene names without their number) that hold the file: a scene itself,
    each scene that places an asset as a prefab (through other prefabs too), and the region an
    asset's first folder names. An asset none of these hold is SHARED."""
    scenes = {label: SCENE_NUMBER.sub("", label[len("scenes/"):]) for label in texts if label.startswith("scenes/")}
    names = set(scenes.values())
    regions = {}
    for label, scene in scenes.items():
        stack = [label]
        seen = set()
        while stack:
            at = stack.pop()
            if at in seen:
                continue
            seen.add(at)
            regions.setdefault(at, set()).add(scene)
            stack.extend("assets/" + p for p in PREFAB.findall(texts.get(at, "")))
    for label in texts:
        if label.startswith("assets/"):
            folder = label.split("/")[1]
            if folder in names:
                regions.setdefault(label, set()).add(folder)
    return {label: regions.get(label) or {SHARED} for label in texts}


def type_regions(where, regions):
    return {t: sorted(set().union(*(regions[f] for f in files))) for t, files in where.items()}


def flow_names(root):
    folder = os.path.join(root, "data", "flows")
    return sorted(n[: -len(".flow")] for n in os.listdir(folder) if n.endswith(".flow"))


def read_reports(folder, flows):
    """Flow -> the set of types its report names, for each flow that has one."""
    woke = {}
    for flow in flows:
        path = os.path.join(folder, flow + ".types")
        if os.path.isfile(path):
            with open(path, encoding="utf-8") as f:
                woke[flow] = {line.strip() for line in f if line.strip()}
    return woke


def woken_by(woke):
    """Type -> sorted list of the flows that woke it."""
    by = {}
    for flow, types in woke.items():
        for type_name in types:
            by.setdefault(type_name, []).append(flow)
    return {t: sorted(flows) for t, flows in by.items()}


def render(types, where, in_regions, by):
    lines = [
        "# Coverage: where each game type stands and which flows wake it",
        "",
        "Every component type the game registers, the regions whose shipped scenes and assets under",
        "`data/` place it (`shared`: an asset the code loads wherever it is needed), and the flows in",
        "which one of its components woke, as each flow's type report (`brisal --report-types`) says;",
        "for a type placed nowhere, or placed but woken by no flow, the reason. Made by",
        "`scripts/make_coverage.py` from the reports the flow tests write; the test `FlowCoverage`",
        "fails when a placed type wakes in no flow or this page names a flow that did not wake its",
        "type, and `CoverageUpToDate` when this page is not what the data and the reports make. How",
        "to make it again is in [flows](flows.md#coverage).",
        "",
        "| type | regions | flows that woke it |",
        "|---|---|---|",
    ]
    for type_name in sorted(types, key=str.lower):
        if type_name in where:
            regions = ", ".join(in_regions[type_name])
        else:
            regions = "nowhere: " + REASONS.get(type_name, "NO REASON GIVEN")
        # The flows of the type's own regions first (`meadows-walk` for a Meadows type), then the others.
        own = tuple(r.lower() for r in in_regions.get(type_name, []))
        flows = sorted(by.get(type_name, []), key=lambda f: (not f.startswith(own), f))
        if flows:
            shown = ", ".join(f"`{f}`" for f in flows[:SHOWN_FLOWS])
            if len(flows) > SHOWN_FLOWS:
                shown += f" and {len(flows) - SHOWN_FLOWS} more"
            woke = f"{len(flows)}: {shown}"
        elif type_name in NOT_WOKEN:
            woke = "none: " + NOT_WOKEN[type_name]
        else:
            woke = "none"
        lines.append(f"| `{type_name}` | {regions} | {woke} |")
    return "\n".join(lines) + "\n"


def placement_problems(types, where):
    found = []
    for type_name in sorted(types):
        if type_name not in where and type_name not in REASONS:
            found.append(f"'{type_name}' is placed nowhere and has no reason in REASONS")
        if type_name in where and type_name in REASONS:
            found.append(f"'{type_name}' is placed ({where[type_name][0]}) but REASONS still says why not")
    for type_name in sorted(set(REASONS) - types):
        found.append(f"REASONS names '{type_name}', which the game does not register")
    return found


ROW = re.compile(r"^\|\s*`(\w+)`\s*\|[^|]*\|([^|]*)\|\s*$")
NAMED = re.compile(r"`([^`]+)`")


def page_flows(text):
    """Type -> the flows the page's row for it names."""
    named = {}
    for line in text.splitlines():
        row = ROW.match(line)
        if row and not row.group(2).strip().startswith("none"):  # a reason may name types, not flows
            named[row.group(1)] = NAMED.findall(row.group(2))
    return named


def gather_problems(types, where, in_regions, flows, woke, page):
    found = []
    for flow in flows:
        if flow not in woke:
            found.append(f"the flow '{flow}' wrote no type report (has its test run?)")
    by = woken_by(woke)
    for type_name in sorted(types & set(where)):
        if type_name not in by and type_name not in NOT_WOKEN:
            found.append(f"'{type_name}' is placed ({', '.join(in_regions[type_name])}) but woke in no flow, "
                         "and NOT_WOKEN gives no reason")
    for type_name in sorted(NOT_WOKEN):
        if type_name in by:
            found.append(f"NOT_WOKEN names '{type_name}', which woke in '{by[type_name][0]}'")
        elif type_name not in where or type_name not in types:
            found.append(f"NOT_WOKEN names '{type_name}', which the game does not register or the data does not place")
    for type_name, named in sorted(page_flows(page).items()):
        for flow in named:
            if flow not in flows:
                found.append(f"docs/coverage.md names '{flow}' for '{type_name}', and data/flows has no such flow")
            elif flow in woke and type_name not in woke[flow]:
                found.append(f"docs/coverage.md names '{flow}' for '{type_name}', which did not wake there")
    return found


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser()
    mode = parser.add_mutually_exclusive_group()
    mode.add_argument("--check", action="store_true")
    mode.add_argument("--gather", action="store_true")
    parser.add_argument("--root", default=os.path.join(here, ".."))
    parser.add_argument("--reports", default=os.path.join(here, "..", "build", "dev", "type-reports"))
    args = parser.parse_args()
    root = os.path.abspath(args.root)
    types = registered_types(root)
    texts = data_files(os.path.join(root, "data"))
    where = placements(texts)
    in_regions = type_regions(where, file_regions(texts))
    flows = flow_names(root)
    woke = read_reports(args.reports, flows)
    page_path = os.path.join(root, "docs", "coverage.md")
    page = open(page_path, encoding="utf-8").read() if os.path.exists(page_path) else ""
    text = render(types, where, in_regions, woken_by(woke))
    if args.gather:
        issues = gather_problems(types, where, in_regions, flows, woke, page)
    else:
        issues = placement_problems(types, where)
        missing = [f for f in flows if f not in woke]
        if missing:
            issues.append(f"{len(missing)} flow(s) wrote no type report in {args.reports}, '{missing[0]}' first: "
                          "play the flows first (ctest -L flow)")
        if args.check and page != text:
            issues.append("docs/coverage.md is out of date: run scripts/make_coverage.py after the flows")
        elif not args.check and not missing:
            with open(page_path, "w", encoding="utf-8") as f:
                f.write(text)
    for line in issues:
        print(f"coverage: {line}")
    return 1 if issues else 0


if __name__ == "__main__":
    sys.exit(main())
