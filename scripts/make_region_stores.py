#!/usr/bin/env python3
"""Writes each region's complete flow's first store from the store the region before it leaves.

The region complete flows (data/flows/<region>-complete.flow) are played in the order of the
regions, as data/flows/playthrough.flow chains them: the first one (Meadows) from a fresh folder,
each later one from the progress store the one before left, with its own settings lines as they
stand. Each region's runs before its reload run are played with their checks by `brisal --flow`
on a kept folder (one per region, under --keep), and the progress lines before the next region
flow's first run are replaced by that folder's progress store, its keys copied as saved. It says
what it changed, key by key, and whether playthrough.flow still plays the same runs as the region
flows. The reload runs' stores (the lines after the first runs) are left
alone: they copy what the first runs saved, which the flow's own runs show.

A region whose checks are not all met on its new store is named with the unmet checks, and the exit
status is 1; when its runs still reach the region's end (the progression saved as the next
region's), the next flow's store is written from what they saved, otherwise the flows after it are
left as they are.

    python3 scripts/make_region_stores.py build/release/app/brisal
    python3 scripts/make_region_stores.py build/dev/app/brisal --dry-run   # say, write nothing

See docs/flows.md ("The region flows' stores").
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile

REGIONS = ["meadows", "pinkhills", "beach", "jungle", "desert", "machineworld"]
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


class RegionFlow:
    """A region complete flow split into its first store, its first runs and the rest."""

    def __init__(self, path):
        self.path = path
        with open(path, encoding="utf-8") as f:
            self.lines = f.read().split("\n")
        self.head = []        # the comment lines before the first store or run
        self.progress = []    # the first store's progress lines, their text only
        self.settings = []    # the first store's settings lines, whole
        self.first_runs = []  # from the first run to the reload's store, checks and comments
        self.rest = []        # the reload's store and runs, kept as they are
        self.progress_at = []  # the indices in self.lines of the first store's progress lines
        stage = "head"
        for index, line in enumerate(self.lines):
            word = line.strip().split(" ", 1)[0]
            if stage == "head" and word in ("progress", "settings"):
                stage = "store"
            if stage in ("head", "store") and word == "run":
                stage = "runs"
            elif stage == "runs" and word in ("progress", "settings"):
                stage = "rest"
            if stage == "head":
                self.head.append(line)
            elif stage == "store":
                if word == "progress":
                    self.progress_at.append(index)
                    self.progress.append(line.strip()[len("progress "):])
                elif word == "settings":
                    self.settings.append(line)
            elif stage == "runs":
                self.first_runs.append(line)
            else:
                self.rest.append(line)
        # The comments that open the reload's block belong to it, not to the first runs.
        while self.first_runs and (not self.first_runs[-1].strip() or self.first_runs[-1].lstrip().startswith("#")):
            self.rest.insert(0, self.first_runs.pop())

    def replace_progress(self, text_lines):
        """The file's text with its first store's progress lines replaced by text_lines."""
        new = ["progress " + t for t in text_lines]
        at = self.progress_at[0] if self.progress_at else len(self.head)
        kept = [line for index, line in enumerate(self.lines) if index not in self.progress_at]
        return "\n".join(kept[:at] + new + kept[at:])


def keys(text_lines):
    """The store's keys and values, from its text lines (KEY%VALUE between # marks)."""
    found = {}
    for entry in "#".join(text_lines).split("#"):
        if "%" in entry:
            key, value = entry.rsplit("%", 1)
            found[key] = value
    return found


def say_changes(name, old, new):
    before, after = keys(old), keys(new)
    changes = []
    for key in sorted(set(before) | set(after)):
        if key not in after:
            changes.append(f"  - {key}%{before[key]}")
        elif key not in before:
            changes.append(f"  + {key}%{after[key]}")
        elif before[key] != after[key]:
            changes.append(f"  ~ {key}%{before[key]} -> {after[key]}")
    if changes:
        print(f"{name}: its first store, {len(changes)} key(s) changed:")
        print("\n".join(changes))
    else:
        print(f"{name}: its first store is already the one the region before leaves")
    return bool(changes)


def play(brisal, data, flow_text, save_dir, name):
    """Plays a flow's text on save_dir (made afresh); True when every check was met."""
    if os.path.exists(save_dir):
        shutil.rmtree(save_dir)
    with tempfile.NamedTemporaryFile("w", suffix=f"-{name}.flow", delete=False, encoding="utf-8") as f:
        f.write(flow_text + "\n")
        flow_path = f.name
    try:
        result = subprocess.run([brisal, "--flow", flow_path, "--data", data, "--save-dir", save_dir,
                                 "--log-level", "error"], capture_output=True, text=True)
    finally:
        os.unlink(flow_path)
    for line in (result.stdout + result.stderr).splitlines():
        if "[brisal] Flow" in line or ": expect" in line or ": saved" in line or ": count" in line \
                or ": never" in line or ": unsaved" in line or line.startswith("[error]"):
            print("    " + line.replace(flow_path, f"<{name} first runs>"))
    return result.returncode == 0


def progress_text(save_dir):
    path = os.path.join(save_dir, "Serializer", "Profile")
    with open(path, encoding="utf-8") as f:
        return [line for line in f.read().split("\n") if line]


def runs_of(lines):
    return [line.split()[1] for line in lines if line.strip().startswith("run ")]


def check_playthrough(data, flows):
    """Says whether playthrough.flow plays the region flows' first runs, in order, as they stand."""
    path = os.path.join(data, "flows", "playthrough.flow")
    with open(path, encoding="utf-8") as f:
        chained = [r for r in runs_of(f.read().split("\n"))
                   if not r.startswith("playthrough-") and r != "credits.txt"]
    wanted = [r for flow in flows for r in runs_of(flow.first_runs)]
    if chained == wanted:
        print("playthrough.flow: its region runs are the region flows' first runs")
    else:
        print("playthrough.flow: its region runs differ from the region flows' first runs; copy them in:")
        print("  playthrough.flow: " + " ".join(chained))
        print("  region flows:     " + " ".join(wanted))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("brisal", help="the brisal program to play with (release or dev build)")
    parser.add_argument("--data", default=os.path.join(ROOT, "data"), help="the data folder")
    parser.add_argument("--keep", default=os.path.join(tempfile.gettempdir(), "brisal-region-stores"),
                        help="the folder that keeps each region's save folder (default %(default)s)")
    parser.add_argument("--dry-run", action="store_true", help="say what would change, write nothing")
    args = parser.parse_args()
    brisal = os.path.abspath(args.brisal)
    os.makedirs(args.keep, exist_ok=True)

    check_playthrough(args.data, [RegionFlow(os.path.join(args.data, "flows", f"{r}-complete.flow"))
                                  for r in REGIONS])
    left = None  # the progress text the region before left
    status = 0
    for number, region in enumerate(REGIONS):
        path = os.path.join(args.data, "flows", f"{region}-complete.flow")
        flow = RegionFlow(path)
        name = f"{region}-complete.flow"
        if left is not None:
            if say_changes(name, flow.progress, left):
                if args.dry_run:
                    print(f"{name}: not written (--dry-run)")
                else:
                    with open(path, "w", encoding="utf-8") as f:
                        f.write(flow.replace_progress(left))
                    print(f"{name}: rewritten")
            store = ["progress " + t for t in left]
        else:
            store = ["progress " + t for t in flow.progress]
        text = "\n".join(store + flow.settings + flow.first_runs)
        save_dir = os.path.join(args.keep, f"{number + 1}-{region}")
        print(f"{name}: playing its first runs on {save_dir}")
        passed = play(brisal, args.data, text, save_dir, name)
        left = progress_text(save_dir)
        # The region's end sets the progression to the next region's (Meadows' 3 to 4, and so on).
        ended = keys(left).get("CurrentGameState") == str(number + 4)
        if not ended:
            later = REGIONS[number + 1:]
            print(f"{name}: its first runs do not reach the region's end on this store; left as they are: "
                  + (", ".join(f"{r}-complete.flow" for r in later) or "none"))
            return 1
        if not passed:
            print(f"{name}: some checks unmet on this store (above), but the region ends: going on "
                  "from what it saved")
            status = 1
    return status


if __name__ == "__main__":
    sys.exit(main())
