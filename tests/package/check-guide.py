#!/usr/bin/env python3
"""Checks the built user guide: a page for every tab of the main window (its heading is the
tab's title, and the start page links to it), and every link and image of every page leads
to a file of the guide. The guide is read offline, so nothing may point elsewhere.

    check-guide.py GUIDE_DIR MAIN_WINDOW_UI
"""
import html.parser
import os
import sys
import urllib.parse
import xml.etree.ElementTree as ET


class Page(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.targets = []  # (tag, address) of every link, image and style sheet
        self.heading = ""
        self._in_h1 = False

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        for name in ("href", "src"):
            if name in attrs:
                self.targets.append((tag, attrs[name]))
        self._in_h1 = self._in_h1 or tag == "h1"

    def handle_endtag(self, tag):
        if tag == "h1":
            self._in_h1 = False

    def handle_data(self, data):
        if self._in_h1:
            self.heading += data


def tab_titles(ui_file):
    tabs = ET.parse(ui_file).getroot().find(".//widget[@name='uxTools_TabWidget']")
    return [page.find("attribute[@name='title']/string").text for page in tabs.findall("widget")]


def main(guide, ui_file):
    faults = []
    pages = {}
    for name in sorted(os.listdir(guide)):
        if name.endswith(".html"):
            page = Page()
            with open(os.path.join(guide, name), encoding="utf-8") as f:
                page.feed(f.read())
            pages[name] = page
    if "index.html" not in pages:
        faults.append("no index.html")
    for name, page in pages.items():
        for tag, address in page.targets:
            parts = urllib.parse.urlsplit(address)
            if parts.scheme or parts.netloc or address.startswith("/"):
                faults.append(f"{name}: <{tag}> leaves the guide: {address}")
                continue
            path = os.path.normpath(os.path.join(guide, urllib.parse.unquote(parts.path)))
            if not path.startswith(os.path.normpath(guide) + os.sep) or not os.path.isfile(path):
                faults.append(f"{name}: <{tag}> leads nowhere: {address}")
    linked = {address for _, address in pages.get("index.html", Page()).targets}
    headings = {page.heading.strip(): name for name, page in pages.items()}
    for title in tab_titles(ui_file):
        if title not in headings:
            faults.append(f"no page for the tab {title!r}")
        elif headings[title] not in linked:
            faults.append(f"index.html does not link to {headings[title]} ({title!r})")
    for fault in faults:
        print("check-guide:", fault, file=sys.stderr)
    if not faults:
        print(f"check-guide: {len(pages)} pages, every link and image resolves")
    return 1 if faults else 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2]))
