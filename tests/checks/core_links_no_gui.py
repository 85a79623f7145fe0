#!/usr/bin/env python3
"""Fails when the window-free core library refers to anything JUCE's GUI modules define.

Usage: core_links_no_gui.py NM CORE_LIBRARY JUCE_LIBRARY
The symbols that the GUI modules' objects in JUCE_LIBRARY define strongly are the
GUI; none of them may be an undefined reference of CORE_LIBRARY.
"""
import subprocess
import sys

nm, core, juce = sys.argv[1:4]
gui_objects = ("juce_graphics", "juce_gui_basics", "juce_gui_extra")


def run(*args):
    return subprocess.run([nm, *args], capture_output=True, text=True, check=True).stdout


gui_symbols = set()
member = ""
for line in run("--defined-only", juce).splitlines():
    if line.endswith(":"):
        member = line[:-1]
        continue
    parts = line.split(maxsplit=2)
    if len(parts) == 3 and member.startswith(gui_objects) and parts[1] in "TDBR":
        gui_symbols.add(parts[2])

undefined = set()
for line in run("--undefined-only", core).splitlines():
    parts = line.split()
    if len(parts) == 2 and parts[0] == "U":
        undefined.add(parts[1])

found = sorted(undefined & gui_symbols)
if not gui_symbols:
    print("no GUI symbols found in " + juce + ": the check would prove nothing")
    sys.exit(1)
for symbol in found:
    print("the core refers to a GUI symbol: " + symbol)
sys.exit(1 if found else 0)
