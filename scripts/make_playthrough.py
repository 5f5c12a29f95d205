#!/usr/bin/env python3
"""Writes data/flows/playthrough.flow from the region complete flows, so the two never drift apart.

The play-through is the region complete flows' runs before their reload runs, with their checks
and comments, in the order of the regions, on one save folder from a fresh one. Between two
regions it adds what the chain needs and no region flow holds: a run of
playthrough-complete-mouse.txt where the region before left the keyboard scheme on and the next
one starts on the mouse; after the Desert, the check of every collection counter at its total
(the store as the Machine World starts); after the Machine World, the credits and the main menu.

    python3 scripts/make_playthrough.py           # rewrite data/flows/playthrough.flow
    python3 scripts/make_playthrough.py --check   # exit 1 when it is not what this would write

The region flows' first stores come from this chain: scripts/make_region_stores.py writes them.
See docs/flows.md ("The region flows' stores").
"""

import argparse
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_region_stores import REGIONS, ROOT, RegionFlow  # noqa: E402

MOUSE, KEYBOARD = 0, 1
# A settings store without the key: the options save the platform's default, the mouse here.
DEFAULT_CONTROLS = MOUSE

HEAD = """\
# The whole game as a player completes it, from a fresh save folder with no stores to the main menu
# after the credits, every run on what the one before saved. Each region plays the runs of its own
# complete flow (data/flows/<region>-complete.flow) before that flow's reload run, with their checks,
# in the order of the regions: Meadows, Pink Hills, the Beach, the Jungle, the Desert, the Machine
# World. Between two regions whose runs play on different schemes a run of
# playthrough-complete-mouse.txt turns the options back to the mouse, as a player would. The store
# saved as the Machine World starts holds every collection counter at its region's total; the
# credits' end wipes the progress. The shortest way to the credits is playthrough-short.flow.
# The region flows start from the store the region before leaves in this chain:
# `python3 scripts/make_region_stores.py` writes their stores from it.
# Written by `python3 scripts/make_playthrough.py` from the region flows: change them, not this
# file (the PlaythroughUpToDate test fails when it is not what the script writes)."""

TITLES = {
    "meadows": "Meadows",
    "pinkhills": "Pink Hills",
    "beach": "the Beach",
    "jungle": "the Jungle",
    "desert": "the Desert",
    "machineworld": "the Machine World",
}

SECTIONS = {
    "meadows": "# ---- Meadows (meadows-complete.flow's runs before its reload): the first start and the\n"
               "# Introduction, then the region's puzzles and finds, ending by the level's own end.",
    "pinkhills": "# ---- Pink Hills (pinkhills-complete.flow's runs before its reload).",
    "beach": "# ---- The Beach (beach-complete.flow's runs before its reload).",
    "jungle": "# ---- The Jungle (jungle-complete.flow's runs before its reload).",
    "desert": "# ---- The Desert (desert-complete.flow's runs before its reload).",
    "machineworld": "# ---- The Machine World (machineworld-complete.flow's runs before its reload), whose end\n"
                    "# loads the credits.",
}

GLUE = """\
# {before} left the keyboard scheme on; {region} starts on the mouse: back to it first.
run playthrough-complete-mouse.txt 40
expect [MenuController] Options
expect [MenuController] Back to the game
count 0 [GameManager] OnLoadNextLevel()
saved settings currentControls%0#"""

# Checked after the Desert: never weaken these; a counter short here is a find no region flow takes.
COUNTERS = """\
# The store saved as the Machine World starts: every collection counter at the number of finds
# its region places, which is the total the reward panel counts to (data/assets/UI/RewardPanel.json;
# `tests_data --gtest_filter='ShippedFinds*'` prints both). A region that places none of a kind
# never writes its counter.
saved progress fabricsFoundMeadows%3#
saved progress animalsFoundMeadows%1#
saved progress memoriesFoundMeadows%1#
saved progress cavesFoundMeadows%2#
saved progress fabricsFoundPinkHills%3#
unsaved progress animalsFoundPinkHills
saved progress memoriesFoundPinkHills%5#
saved progress cavesFoundPinkHills%3#
saved progress fabricsFoundBeach%1#
unsaved progress animalsFoundBeach
unsaved progress memoriesFoundBeach
unsaved progress cavesFoundBeach
unsaved progress fabricsFoundJungle
unsaved progress animalsFoundJungle
unsaved progress memoriesFoundJungle
unsaved progress cavesFoundJungle
unsaved progress fabricsFoundDesert
unsaved progress animalsFoundDesert
unsaved progress memoriesFoundDesert
unsaved progress cavesFoundDesert
saved progress snakesFound%4#"""

TAIL = """\
# ---- The credits: Continue loads them from the Machine World's end; the outro reveals the roll,
# whose end wipes the progress and brings back the title screen.
run credits.txt 160
expect [MenuController] Continue
expect [GameManager] OnLoadCurrentLevel() Credits
# Repaired in Meadows, Reduze is the whole Elephant from the credits' start: after the outro only
# his first fabrics are chosen again.
expect [CreatureController] 'Reduze': built from Legs_Elephant, Body_Elephant, ArmLeft_Elephant, ArmRight_Elephant, Head_Elephant
expect [GameManager] Level '9. Credits' ready: IsGame
expect [VideoManager] the outro has ended
expect [KnittingMachineUIController] fabric Leather27 selected
expect [GameManager] OnEndGame() wiping the progress
expect [MainMenuManager] Building the persistent root
expect [GameManager] Start() progression MainMenu
expect [MainMenuManager] Title screen
never ignored: a level change is running
saved progress FinishedGame%1#
saved progress CurrentGameState%1#
unsaved progress FinishedIntroVideo
unsaved progress memoriesFoundMeadows
unsaved progress snakesFound
# The main menu after the end has nothing to continue: the first key opens it on New Game, which
# starts the Introduction without asking.
run playthrough-menu.txt 30
expect [MainMenuManager] Title screen
expect [MenuController] Title screen left: IsMainMenu
expect [MenuController] New game: nothing to continue, starting the Introduction
count 0 [MenuController] Continue
count 0 [GameManager] OnLoadNextLevel()"""

CONTROLS = re.compile(r"currentControls%(\d+)#")


def controls_at_start(flow):
    """The scheme the flow's first store starts on."""
    found = CONTROLS.findall("".join(flow.settings))
    return int(found[-1]) if found else DEFAULT_CONTROLS


def controls_at_end(flow, start):
    """The scheme the flow's first runs leave on: the last one they are checked to save."""
    found = [int(n) for line in flow.first_runs if line.strip().startswith("saved settings")
             for n in CONTROLS.findall(line)]
    return found[-1] if found else start


def upper_first(text):
    return text[:1].upper() + text[1:]


def without_trailing_blanks(lines):
    lines = list(lines)
    while lines and not lines[-1].strip():
        lines.pop()
    return lines


def playthrough(data):
    parts = [HEAD]
    left = None  # the scheme the region before left on
    for number, region in enumerate(REGIONS):
        flow = RegionFlow(os.path.join(data, "flows", f"{region}-complete.flow"))
        start = controls_at_start(flow)
        parts.append(SECTIONS[region])
        if left is not None and left != start:
            if (left, start) != (KEYBOARD, MOUSE):
                raise SystemExit(f"{region}-complete.flow: starts on scheme {start} after scheme {left}; "
                                 "only a step from the keyboard back to the mouse has a glue run")
            parts.append(GLUE.format(before=upper_first(TITLES[REGIONS[number - 1]]), region=TITLES[region]))
        parts.append("\n".join(without_trailing_blanks(flow.first_runs)))
        if region == "desert":
            parts.append(COUNTERS)
        left = controls_at_end(flow, start)
    parts.append(TAIL)
    return "\n".join(parts) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--data", default=os.path.join(ROOT, "data"), help="the data folder")
    parser.add_argument("--check", action="store_true",
                        help="write nothing; exit 1 when playthrough.flow is not what this would write")
    args = parser.parse_args()
    path = os.path.join(args.data, "flows", "playthrough.flow")
    text = playthrough(args.data)
    with open(path, encoding="utf-8") as f:
        current = f.read()
    if args.check:
        if current != text:
            print(f"{path} is not what the region flows make: run python3 scripts/make_playthrough.py")
            return 1
        print(f"{path} is what the region flows make")
        return 0
    if current != text:
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        print(f"{path}: written")
    else:
        print(f"{path}: already current")
    return 0


if __name__ == "__main__":
    sys.exit(main())
