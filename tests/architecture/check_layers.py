#!/usr/bin/python3
"""Fails when an include in src/ reaches up a layer or into another screen's folder.

Each folder may include its own headers and those of the layers below it; a screen may also
include the site map and the pieces in common, and so may the incident report; the shell may
include the report and, of a screen, only its view.
"""
import pathlib
import re
import sys

BELOW = {
    "model": [],
    "simulator": ["model"],
    "pairing": [],
    "link": ["model", "pairing"],
    "store": ["model", "simulator", "pairing", "link"],
    "design": ["model", "simulator", "pairing", "link", "store"],
    "design/accessibility": ["model", "simulator", "pairing", "link", "store"],
    "design/components": ["design", "design/accessibility", "model", "simulator", "pairing", "link",
                          "store"],
}
SCREEN_BASE = ["design", "design/accessibility", "design/components", "model", "simulator",
               "pairing", "link", "store"]
SHARED_SCREENS = ["screens/common", "screens/sitemap"]
# The one header of a screen that the shell may name: the view it puts on the window.
SCREEN_VIEW = re.compile(r"^screens/[a-z]+/[A-Za-z]+(View|Overlay)\.h$")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def allowed(folder):
    if folder in BELOW:
        return [folder] + BELOW[folder]
    if folder == "screens/common":
        return [folder] + SCREEN_BASE
    if folder == "screens/sitemap":
        return [folder, "screens/common"] + SCREEN_BASE
    if folder.startswith("screens/"):
        return [folder] + SHARED_SCREENS + SCREEN_BASE
    if folder == "report":
        return [folder] + SHARED_SCREENS + SCREEN_BASE
    if folder == "shell":
        return ["shell", "snapshot", "report"] + SCREEN_BASE
    if folder == "snapshot":
        return ["snapshot", "shell"] + SCREEN_BASE
    return None


def problems(src):
    found = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        folder = path.parent.relative_to(src).as_posix()
        if folder == "screens":
            found.append(f"{path}: no source file belongs directly in src/screens")
            continue
        rules = allowed(folder)
        if rules is None:
            found.append(f"{path}: folder {folder} has no layer")
            continue
        for header in INCLUDE.findall(path.read_text(encoding="utf-8")):
            if "/" not in header:
                found.append(f"{path}: include \"{header}\" does not name its folder")
                continue
            target = header.rsplit("/", 1)[0]
            if target in rules:
                continue
            if folder == "shell" and SCREEN_VIEW.match(header):
                continue
            found.append(f"{path}: {folder} may not include \"{header}\"")
    return found


def main():
    src = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "src")
    found = problems(src)
    for line in found:
        print(line)
    print(f"{len(found)} include rule(s) broken")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
