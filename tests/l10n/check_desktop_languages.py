"""The desktop entry and the AppStream metainfo speak every language the windows do: per
language the entry's GenericName, Comment and Keywords, and the metainfo's summary, each
paragraph of the description, its keywords and each release's notes. French puts a no-break
space, never a plain one, before ":", ";", "!", "?" and "»".

    check_desktop_languages.py DESKTOP_ENTRY_IN METAINFO LANGUAGE...
"""
import re
import sys
import xml.etree.ElementTree as ET

LANG = "{http://www.w3.org/XML/1998/namespace}lang"


def main(entry_path, metainfo_path, languages):
    problems = []
    entry = {}
    with open(entry_path, encoding="utf-8") as f:
        for line in f:
            key, sep, value = line.rstrip("\n").partition("=")
            if sep:
                entry[key] = value
    french = []
    for language in languages:
        for key in ("GenericName", "Comment", "Keywords"):
            value = entry.get("%s[%s]" % (key, language), "")
            if not value or value == entry.get(key):
                problems.append("desktop entry: no %s[%s]" % (key, language))
            elif language == "fr":
                french.append(value)

    root = ET.parse(metainfo_path).getroot()

    def translated(parent, tag, what):
        english = [e for e in parent.findall(tag) if LANG not in e.attrib]
        for language in languages:
            ours = [e for e in parent.findall(tag) if e.get(LANG) == language]
            # Paragraphs and summaries one for one with the English; keywords at least one.
            enough = len(ours) >= 1 if tag == "keyword" else len(ours) == len(english)
            if not enough or any(not "".join(e.itertext()).strip() for e in ours):
                problems.append("metainfo: %s has %d %s in %s for %d in English"
                                % (what, len(ours), tag, language, len(english)))
            if language == "fr":
                french.extend("".join(e.itertext()) for e in ours)

    translated(root, "summary", "the component")
    translated(root.find("description"), "p", "the description")
    translated(root.find("keywords"), "keyword", "the keywords")
    for release in root.iter("release"):
        translated(release.find("description"), "p", "release %s" % release.get("version"))

    for text in french:
        for match in re.finditer(r" [:;!?»]", text):
            problems.append("French: a plain space before '%s' in \"%s\""
                            % (match.group(0)[1], text.strip()[:60]))
    for problem in problems:
        print("FAIL: " + problem)
    if problems:
        return 1
    print("PASS: the desktop entry and the metainfo in %d languages" % len(languages))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2], sys.argv[3:]))
