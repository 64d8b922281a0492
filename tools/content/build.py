#!/usr/bin/env python3
"""Makes every generated asset from its generator, in one fixed order, or checks that the
committed files are what the generators make.

    python3 tools/content/build.py          # regenerate in place
    python3 tools/content/build.py --check  # regenerate into a scratch copy and compare

Each generator owns the files it writes; a file is either wholly written by one of them or
wholly by hand. --check runs the generators on a copy of tools/ and assets/ and fails, naming
each file, when one differs from the committed file, or when a generator writes a file the
tree does not have. CI runs the check, so a change to a generator lands with its output.
"""

import argparse
import filecmp
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))

# In dependency order: the menus read the economy screens' templates, the levels read the
# combat templates' names.
GENERATORS = [
    "tools/content/make_combat_sounds.py",
    "tools/content/make_combat_templates.py",
    "tools/content/make_fight_roles.py",
    "tools/content/make_level1.py",
    "tools/content/make_places.py",
    "tools/content/make_levels.py",
    "tools/content/make_redlight_field.py",
    "tools/make-economy-ui.py",
    "tools/make-menu-ui.py",
]


def run_all(root):
    for rel in GENERATORS:
        script = os.path.join(root, rel)
        if not os.path.exists(script):
            sys.exit(f"build.py: {rel} is listed but missing")
        done = subprocess.run([sys.executable, script], cwd=root, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        if done.returncode != 0:
            sys.exit(f"build.py: {rel} failed (exit {done.returncode}):\n{done.stderr}")


def tree(root):
    out = set()
    for dp, _, fn in os.walk(root):
        for f in fn:
            out.add(os.path.relpath(os.path.join(dp, f), root))
    return out


def check():
    with tempfile.TemporaryDirectory(prefix="fb-content-") as scratch:
        for part in ("tools", "assets"):
            shutil.copytree(os.path.join(ROOT, part), os.path.join(scratch, part),
                            ignore=shutil.ignore_patterns("__pycache__"))
        run_all(scratch)
        made, ours = tree(os.path.join(scratch, "assets")), tree(os.path.join(ROOT, "assets"))
        faults = []
        for rel in sorted(made - ours):
            faults.append(f"assets/{rel}: made by a generator but not in the tree")
        for rel in sorted(made & ours):
            if not filecmp.cmp(os.path.join(scratch, "assets", rel), os.path.join(ROOT, "assets", rel), shallow=False):
                faults.append(f"assets/{rel}: differs from what its generator makes")
        for f in faults:
            print(f)
        print(f"{len(GENERATORS)} generators run, {len(faults)} file(s) out of step")
        return 1 if faults else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true", help="compare instead of writing")
    args = parser.parse_args()
    if args.check:
        sys.exit(check())
    run_all(ROOT)


if __name__ == "__main__":
    main()
