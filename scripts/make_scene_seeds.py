#!/usr/bin/env python3
"""Writes the component seeds of the scene-loader fuzz target (fuzz/seeds/scene_loader_fuzz).

For every component type that the shipped scenes and prefabs (data/**/*.json) use, the first object
of the data that holds it becomes a seed scene of its own, component_<Type>.json: the object with
all its components and its other keys, without its children, so that each seed stays small. An
object that already stands for an earlier type is not written twice. The fuzzer then starts from
every field of every component the game ships, particle systems among them.

Run it from the repository's root after shipped data gains a component type; the test
SceneSeedsTest fails until the seeds cover every type again.
"""

import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DATA = os.path.join(ROOT, "data")
SEEDS = os.path.join(ROOT, "fuzz", "seeds", "scene_loader_fuzz")
PREFIX = "component_"


def objects_of(node):
    """Every object node under `node` (scene objects, prefab roots and their children), in order."""
    if isinstance(node, dict):
        if isinstance(node.get("components"), list):
            yield node
        for value in node.values():
            yield from objects_of(value)
    elif isinstance(node, list):
        for value in node:
            yield from objects_of(value)


def shipped_files():
    for folder, _, files in sorted(os.walk(DATA)):
        for name in sorted(files):
            if name.endswith(".json"):
                yield os.path.join(folder, name)


def main():
    seeds = {}  # file name -> seed text
    covered = set()
    for path in shipped_files():
        with open(path, encoding="utf-8") as f:
            try:
                document = json.load(f)
            except ValueError:
                continue
        for node in objects_of(document):
            types = [c["type"] for c in node["components"]
                     if isinstance(c, dict) and isinstance(c.get("type"), str)]
            new = [t for t in types if t not in covered]
            if not new:
                continue
            covered.update(types)
            seed = {key: value for key, value in node.items() if key != "children"}
            seeds[PREFIX + new[0] + ".json"] = json.dumps({"objects": [seed]}, separators=(", ", ": ")) + "\n"

    os.makedirs(SEEDS, exist_ok=True)
    for name in os.listdir(SEEDS):
        if name.startswith(PREFIX) and name not in seeds:
            os.remove(os.path.join(SEEDS, name))
    for name, text in sorted(seeds.items()):
        with open(os.path.join(SEEDS, name), "w", encoding="utf-8") as f:
            f.write(text)
    print(f"{len(seeds)} seeds cover {len(covered)} component types", file=sys.stderr)


if __name__ == "__main__":
    main()
