#!/usr/bin/python3
"""Checks (or, with --update, refreshes) the host's Chinese translation.

Every text the host's libraries mark for translation must have a finished
translation in the .ts, with the same placeholders, in Chinese; a text the
sources no longer have must not linger. The texts are found by lupdate over
the given source folders, their tests left out.
"""
import argparse
import pathlib
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

MARKERS = re.compile(r"\btr\(|QT_TRANSLATE_NOOP|QT_TR_NOOP")
PLACEHOLDER = re.compile(r"%\d")
CHINESE = re.compile(r"[\u4e00-\u9fff]")


def source_files(folders):
    files = []
    for folder in folders:
        for path in sorted(pathlib.Path(folder).rglob("*")):
            if path.suffix not in (".cpp", ".h") or "tests" in path.parts:
                continue
            if MARKERS.search(path.read_text(encoding="utf-8", errors="replace")):
                files.append(str(path))
    return files


def include_paths(roots):
    """Every folder of headers, so that lupdate finds a header included by its
    bare name from another folder, as the build does."""
    folders = sorted({str(path.parent) for root in roots for path in pathlib.Path(root).rglob("*.h")
                      if "tests" not in path.parts})
    return [option for folder in folders for option in ("-I", folder)]


def run_lupdate(lupdate, files, ts, extra=()):
    subprocess.run([lupdate, "-silent", "-locations", "none", *extra, *files, "-ts", ts],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def messages(ts):
    found = {}
    for context in ET.parse(ts).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            translation = message.find("translation")
            found[(name, message.findtext("source"))] = translation
    return found


def problems(extracted, committed):
    for key in extracted:
        context, source = key
        translation = committed.get(key)
        where = f'{context}: "{source}"'
        if translation is None:
            yield f"{where} has no entry"
        elif translation.get("type") or not (translation.text or "").strip():
            yield f"{where} is not translated"
        elif sorted(PLACEHOLDER.findall(source)) != sorted(PLACEHOLDER.findall(translation.text)):
            yield f"{where} keeps other placeholders: \"{translation.text}\""
        elif not CHINESE.search(translation.text):
            yield f"{where} is not in Chinese: \"{translation.text}\""
    for key in committed.keys() - extracted.keys():
        yield f'{key[0]}: "{key[1]}" is no longer in the sources'


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--lupdate", required=True)
    parser.add_argument("--ts", required=True)
    parser.add_argument("--update", action="store_true")
    parser.add_argument("folders", nargs="+")
    args = parser.parse_args()
    files = source_files(args.folders)
    if args.update:
        run_lupdate(args.lupdate, files, args.ts,
                    [*include_paths(args.folders), "-no-obsolete", "-target-language", "zh_CN"])
        return 0
    with tempfile.TemporaryDirectory() as folder:
        fresh = str(pathlib.Path(folder) / "extracted.ts")
        run_lupdate(args.lupdate, files, fresh, include_paths(args.folders))
        found = list(problems(messages(fresh), messages(args.ts)))
    for problem in found:
        print(problem)
    if found:
        print(f"{len(found)} problem(s); run the target host_translations_update, then translate in {args.ts}")
        return 1
    print(f"every host reason is translated ({len(messages(args.ts))} texts)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
