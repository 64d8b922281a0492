#!/usr/bin/env python3
"""Fails when headers of src/ include each other in a loop (A.h -> B.h -> ... -> A.h), and
prints each loop. The build's include check keeps folders in their order; this one keeps the
files within a folder (and the three folders of the engine's bottom layer, which are one
module) free of loops too.

    python3 tools/check_include_loops.py [SRC_DIR]
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+\.h)"', re.M)


def graph(src):
    g = {}
    for dp, _, fn in os.walk(src):
        for f in fn:
            if f.endswith(".h"):
                path = os.path.relpath(os.path.join(dp, f), src)
                with open(os.path.join(dp, f), encoding="utf-8") as text:
                    g[path] = [i for i in INCLUDE.findall(text.read()) if os.path.exists(os.path.join(src, i))]
    return g


def loops(g):
    found, state = [], {}
    def visit(node, stack):
        state[node] = 1
        stack.append(node)
        for nxt in g.get(node, []):
            if state.get(nxt) == 1:
                found.append(stack[stack.index(nxt):] + [nxt])
            elif nxt not in state:
                visit(nxt, stack)
        stack.pop()
        state[node] = 2
    for node in sorted(g):
        if node not in state:
            visit(node, [])
    return found


def main():
    src = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "src")
    sys.setrecursionlimit(20000)
    g = graph(src)
    found = loops(g)
    for loop in found:
        print("include loop: " + " -> ".join(loop))
    print(f"{len(g)} headers, {len(found)} include loop(s)")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
