#!/usr/bin/env python3
"""Fails when a picture in docs/ is referenced by no page, when a page references a picture that
does not exist, or when a referenced picture is made by none of tools/make_pictures.py's runs
(so that one command keeps every picture current). Pages are README.md and every .md under docs/.

    python3 tools/check_doc_pictures.py [PROJECT_DIR]
"""
import os
import re
import runpy
import sys

LINK = re.compile(r'\]\(([^)\s]+\.png)\)|src="([^"]+\.png)"')


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    maker = runpy.run_path(os.path.join(root, "tools", "make_pictures.py"))
    made = set()
    for r in maker["RUNS"]:
        if os.path.exists(os.path.join(root, r["script"])):
            made.update(os.path.normpath(p) for p in maker["made_by"](r))
    made.update(os.path.normpath(p) for p in maker.get("OTHER_PICTURES", []))

    pages = [os.path.join(root, "README.md")]
    for dp, _, fn in os.walk(os.path.join(root, "docs")):
        pages += [os.path.join(dp, f) for f in fn if f.endswith(".md")]
    referenced, faults = set(), []
    for page in pages:
        with open(page, encoding="utf-8") as f:
            text = f.read()
        for m in LINK.finditer(text):
            target = m.group(1) or m.group(2)
            if "://" in target:
                continue
            path = os.path.normpath(os.path.relpath(os.path.join(os.path.dirname(page), target), root))
            referenced.add(path)
            if not os.path.exists(os.path.join(root, path)):
                faults.append(f"{os.path.relpath(page, root)}: shows {target}, which does not exist")
            elif path not in made:
                faults.append(f"{os.path.relpath(page, root)}: shows {target}, which no run of tools/make_pictures.py makes")
    for dp, _, fn in os.walk(os.path.join(root, "docs")):
        for f in fn:
            if f.endswith(".png"):
                path = os.path.normpath(os.path.relpath(os.path.join(dp, f), root))
                if path not in referenced:
                    faults.append(f"{path}: shown by no page")
    for f in sorted(set(faults)):
        print(f)
    print(f"{len(referenced)} pictures shown, {len(set(faults))} fault(s)")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
