#!/usr/bin/env python3
"""Checks that the changelog and the metainfo's <releases> name the same releases, with the
same dates, newest first, and that the newest is the project's version.

    changelog_releases.py CHANGELOG METAINFO PROJECT_VERSION
"""
import email.utils
import re
import sys
import xml.etree.ElementTree as ET


def changelog_releases(path):
    """(version, YYYY-MM-DD) of each entry of a Debian-format changelog, in file order."""
    releases, version = [], None
    with open(path, encoding="utf-8") as f:
        for line in f:
            header = re.match(r"^datora \(([^)]+)\) ", line)
            if header:
                version = header.group(1)
                continue
            trailer = re.match(r"^ -- .*?  (\S.*)$", line)
            if trailer and version is not None:
                when = email.utils.parsedate_to_datetime(trailer.group(1))
                releases.append((version, when.date().isoformat()))
                version = None
    return releases


def metainfo_releases(path):
    root = ET.parse(path).getroot()
    return [(r.get("version"), r.get("date")) for r in root.iter("release")]


def main(argv):
    changelog, metainfo, project_version = argv[1:4]
    logged, listed = changelog_releases(changelog), metainfo_releases(metainfo)
    problems = []
    if not logged:
        problems.append(f"{changelog} has no entry")
    if logged != listed:
        problems.append(f"changelog {logged} and metainfo {listed} differ")
    if [d for _, d in logged] != sorted((d for _, d in logged), reverse=True):
        problems.append(f"changelog is not newest first: {logged}")
    if logged and logged[0][0] != project_version:
        problems.append(f"newest changelog entry {logged[0][0]} is not the project's version "
                        f"{project_version}")
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
