#!/usr/bin/env python3
"""Checks a translation of the program's texts against the sources.

Every text of the sources is in the .ts (lupdate finds nothing new and
nothing gone), every one has a finished translation, and no translation
loses or adds a placeholder (%1), a mnemonic (&) or the key after a tab.
Usage: translations_check.py LUPDATE TS_FILE INCLUDE_ROOT SOURCE_DIR...
"""
import collections
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
from pathlib import Path


def messages(ts_path):
    found = {}
    for context in ET.parse(ts_path).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            translation = message.find("translation")
            found[(name, message.findtext("source"))] = translation
    return found


def marks(text):
    """What a translation must keep: placeholders, mnemonics, the key part."""
    places = collections.Counter(re.findall(r"%L?(?:\d+|n)", text))
    mnemonics = len(re.findall(r"&(?!&)", text))
    key = text.split("\t", 1)[1] if "\t" in text else None
    return places, mnemonics, key


def main():
    lupdate, ts_file, include_root, *source_dirs = sys.argv[1:]
    problems = []
    with tempfile.TemporaryDirectory() as scratch:
        current = Path(scratch) / Path(ts_file).name
        shutil.copy(ts_file, current)
        sources = sorted(str(p) for d in source_dirs for p in Path(d).rglob("*")
                         if p.suffix in (".cpp", ".h"))
        subprocess.run([lupdate, "-silent", "-locations", "none", "-no-obsolete", "-I", include_root,
                        *sources,
                        "-ts", str(current)], check=True)
        committed = messages(ts_file)
        updated = messages(current)
    for key in sorted(updated.keys() - committed.keys()):
        problems.append(f"new in the sources, not in {ts_file}: {key}")
    for key in sorted(committed.keys() - updated.keys()):
        problems.append(f"in {ts_file}, gone from the sources: {key}")
    for (context, source), translation in sorted(committed.items()):
        where = f"{context}: {source!r}"
        # A text with a count has one form per plural of the language.
        forms = [f.text or "" for f in translation.iter("numerusform")] or [translation.text or ""]
        if translation.get("type") in ("unfinished", "vanished", "obsolete") or not all(forms):
            problems.append(f"no finished translation for {where}")
            continue
        for text in forms:
            if marks(text) != marks(source):
                problems.append(f"the translation {text!r} does not keep the placeholders, "
                                f"mnemonics or key of {where}")
    if not committed:
        problems.append(f"{ts_file} holds no text at all")
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} problem(s); update with: cmake --build build --target "
              "update_translations, then translate what it marked unfinished")
        return 1
    print(f"{len(committed)} texts, all translated")
    return 0


if __name__ == "__main__":
    sys.exit(main())
