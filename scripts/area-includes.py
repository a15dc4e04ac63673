#!/usr/bin/python3
"""Lists which area folders of a layered source folder include which, and
checks them against the folder's order of layers below: an area includes only
areas of its own layer and of the layers below it, no two areas include each
other (nor close a longer circle), none includes the front (the files at the
top of the folder), and no two header/source pairs include each other.

The folders it knows: the workbench's workspace, the reference simulation
(platform/TROVA_MODEL, less its tests and tools, which only use it) and the
reference host (platform/TROVA_WIN, less its tests).

Usage: scripts/area-includes.py [FOLDER]  (the workspace by default)
Prints one line per pair of areas (how many includes, and one of them) and
exits 1 when a rule is broken, naming each break.
"""

import pathlib
import re
import sys

# Bottom first, by the folder's name. Keep them in step with the layer table
# of TROVA_AUTO_SDK_UI/README.md ("The workspace controller") and the layouts
# of platform/TROVA_MODEL/README.md, platform/TROVA_WIN/README.md and
# platform/TROVA_NET/README.md ("Layout").
LAYERS = {
    "workspace": [
        ["context"],
        ["messages", "history", "panels", "drafts"],
        ["filecommands", "configuration", "project", "library", "egos"],
        ["scenedraft", "modelparameters", "trajectories", "signals", "continuous"],
        ["results", "runs"],
    ],
    "TROVA_MODEL": [
        ["core"],
        ["network"],
        ["signals"],
        ["results"],
        ["vehicles"],
        ["junctions", "zones", "detectors", "pedestrians", "bodies"],
        ["hostapi"],
        ["plugin"],
        ["facilities"],
        ["driving"],
    ],
    "TROVA_WIN": [
        ["core"],
        ["drawing", "trajectories", "gateway"],
        ["pedestrians", "scenes"],
        ["view", "egos"],
        ["results"],
        ["simulation"],
        ["server"],
        ["window"],
        ["netapi"],
        ["interfaces"],
        ["plugins"],
    ],
    "TROVA_NET": [
        ["core"],
        ["scenes"],
        ["model"],
        ["file", "samples", "objects"],
    ],
}
# Folders that use the others and are no part of them.
USERS = {"tests", "tools"}
FRONT = "(front)"

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def area_of(path, root):
    parts = path.relative_to(root).parts
    return parts[0] if len(parts) > 1 else FRONT


def sources_of(root):
    return [
        p
        for p in sorted(root.rglob("*"))
        if p.suffix in (".h", ".cpp") and p.relative_to(root).parts[0] not in USERS
    ]


def include_pairs(root):
    """{(from area, to area): [file that includes, ...]} over the sources."""
    sources = sources_of(root)
    owner = {}
    for path in sources:
        owner.setdefault(path.name, area_of(path, root))
    pairs = {}
    for path in sources:
        source_area = area_of(path, root)
        for name in INCLUDE.findall(path.read_text(encoding="utf-8")):
            target_area = owner.get(pathlib.PurePosixPath(name).name)
            if target_area is None or target_area == source_area:
                continue
            pairs.setdefault((source_area, target_area), []).append(f"{path.relative_to(root)} -> {name}")
    return pairs


def circles(pairs):
    """The areas' strongly connected groups of more than one area."""
    graph = {}
    for source, target in pairs:
        graph.setdefault(source, set()).add(target)
        graph.setdefault(target, set())
    index, low, stack, on_stack, groups = {}, {}, [], set(), []

    def visit(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for nxt in sorted(graph[node]):
            if nxt not in index:
                visit(nxt)
                low[node] = min(low[node], low[nxt])
            elif nxt in on_stack:
                low[node] = min(low[node], index[nxt])
        if low[node] == index[node]:
            group = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                group.append(member)
                if member == node:
                    break
            if len(group) > 1:
                groups.append(sorted(group))

    for node in sorted(graph):
        if node not in index:
            visit(node)
    return groups


def mutual_units(root):
    """Pairs of header/source units (a file's stem) that include each other."""
    sources = sources_of(root)
    unit_of = {p.name: p.stem for p in sources}
    includes = {}
    for path in sources:
        for name in INCLUDE.findall(path.read_text(encoding="utf-8")):
            target = unit_of.get(pathlib.PurePosixPath(name).name)
            if target is not None and target != path.stem:
                includes.setdefault(path.stem, set()).add(target)
    return sorted({tuple(sorted((a, b))) for a, targets in includes.items() for b in targets
                   if a in includes.get(b, set())})


def check(root, layers):
    pairs = include_pairs(root)
    layer_of = {area: level for level, areas in enumerate(layers) for area in areas}
    areas = {area_of(p, root) for p in sources_of(root)} - {FRONT}
    breaks = [f"area {area}/ has no layer" for area in sorted(areas - layer_of.keys())]
    breaks += [f"layer names {area}/, which does not exist" for area in sorted(layer_of.keys() - areas)]

    for (source, target), files in sorted(pairs.items()):
        print(f"{source} -> {target}: {len(files)} ({files[0]})")
        if source == FRONT:
            continue
        if target == FRONT:
            breaks.append(f"{source}/ includes the front: {files[0]}")
        elif source in layer_of and target in layer_of and layer_of[target] > layer_of[source]:
            breaks.append(f"{source}/ includes {target}/ of a higher layer: {files[0]}")
    area_pairs = [pair for pair in pairs if FRONT not in pair]
    both_ways = sorted({tuple(sorted(pair)) for pair in area_pairs if pair[::-1] in pairs})
    breaks += [f"{a}/ and {b}/ include each other" for a, b in both_ways]
    breaks += [f"circle: {' -> '.join(group)}" for group in circles(area_pairs) if len(group) > 2]
    mutual = mutual_units(root)
    breaks += [f"{a} and {b} include each other" for a, b in mutual]
    print(f"{len(area_pairs)} area-to-area pairs, {len(both_ways)} both ways, {len(mutual)} file pairs both ways")
    for line in breaks:
        print(f"BREAK {line}")
    return not breaks


def main():
    default = pathlib.Path(__file__).resolve().parent.parent / "TROVA_AUTO_SDK_UI" / "workspace"
    root = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else default
    if not root.is_dir():
        print(f"no such folder: {root}", file=sys.stderr)
        return 2
    layers = LAYERS.get(root.resolve().name)
    if layers is None:
        print(f"no layers known for {root.name}/: one of {', '.join(LAYERS)}", file=sys.stderr)
        return 2
    return 0 if check(root, layers) else 1


if __name__ == "__main__":
    sys.exit(main())
