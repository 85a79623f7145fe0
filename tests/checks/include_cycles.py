#!/usr/bin/env python3
"""Fails when the subsystem folders under src/ include each other in a circle.

Each folder is a subsystem (under gui/, each of its folders is one); a file's
#include "other/..." is an edge from its folder to the other. Any cycle in that
graph is printed and fails the check.
"""
import pathlib
import re
import sys

src = pathlib.Path(sys.argv[1])
include = re.compile(r'^\s*#\s*include\s+"((?:gui/)?[A-Za-z_]+)/')
edges = {}
for path in src.rglob("*"):
    if path.suffix not in (".h", ".cpp") or path.parent == src:
        continue
    parts = path.relative_to(src).parts
    if parts[0] == "gui" and len(parts) < 3:
        continue
    folder = "/".join(parts[:2]) if parts[0] == "gui" else parts[0]
    for line in path.read_text(errors="replace").splitlines():
        m = include.match(line)
        if m and m.group(1) != folder and (src / m.group(1)).is_dir():
            edges.setdefault(folder, {}).setdefault(m.group(1), set()).add(path.name)

# Strongly connected components of more than one folder are the cycles.
index, low, stack, on_stack, components = {}, {}, [], set(), []


def connect(node):
    index[node] = low[node] = len(index)
    stack.append(node)
    on_stack.add(node)
    for nxt in edges.get(node, {}):
        if nxt not in index:
            connect(nxt)
            low[node] = min(low[node], low[nxt])
        elif nxt in on_stack:
            low[node] = min(low[node], index[nxt])
    if low[node] == index[node]:
        component = []
        while True:
            member = stack.pop()
            on_stack.discard(member)
            component.append(member)
            if member == node:
                break
        if len(component) > 1:
            components.append(sorted(component))


for folder in sorted(edges):
    if folder not in index:
        connect(folder)

for component in components:
    print("folders that include each other: " + ", ".join(component))
    for a in component:
        for b in component:
            if b in edges.get(a, {}):
                print(f"  {a} -> {b}: {', '.join(sorted(edges[a][b]))}")
sys.exit(1 if components else 0)
