#!/usr/bin/env python3
"""Measures the floors of the production sources, from their text alone (nothing is built):

  - include edges between folders, the loops among them and, where there is none, the floors
    (a folder's floor is one above the highest floor it includes);
  - calls by method-name string: invokeMethod with a string, SIGNAL(), SLOT(), slot signatures
    written as strings for a look-up through the meta-object;
  - HTML tags written in icmp/ and tools/;
  - the lines of gui/cxToolsGui*;
  - the globals declared extern and the files outside their folder that name them;
  - the layers of cmake/Layers.cmake picked by file-name pattern rather than by folder.

    scripts/floors.py [SOURCE_ROOT]        (default: the checkout this script lies in)
"""
import glob
import os
import re
import sys
from collections import defaultdict

ROOT = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
NOT_PRODUCTION = {"tests", "bench", "fuzz", "lab", "docs", "packaging", "resources", "scripts", "cmake"}
SOURCE_SUFFIXES = (".cpp", ".h")
HTML_FOLDERS = ("icmp", "tools")
HTML_TAGS = set("""a b big body br caption center code col colgroup div em font h1 h2 h3 h4 h5 h6
    head hr html i img li link meta nobr ol p pre small span strong style sub sup table tbody td
    th thead title tr tt u ul""".split())


def production_folders():
    folders = []
    for name in sorted(os.listdir(ROOT)):
        path = os.path.join(ROOT, name)
        if name.startswith((".", "build")) or name in NOT_PRODUCTION or not os.path.isdir(path):
            continue
        if any(f.endswith(SOURCE_SUFFIXES) for f in os.listdir(path)):
            folders.append(name)
    return folders


def sources_of(folder):
    found = []
    for dirpath, _, files in os.walk(os.path.join(ROOT, folder)):
        found += [os.path.join(dirpath, f) for f in files if f.endswith(SOURCE_SUFFIXES)]
    return sorted(found)


def relative(path):
    return os.path.relpath(path, ROOT)


def strip_comments(text):
    """The code with its comments blanked out; string literals and line numbers stay."""
    pattern = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)

    def blank(match):
        token = match.group(0)
        if token.startswith(("//", "/*")):
            return re.sub(r"[^\n]", " ", token)
        return token
    return pattern.sub(blank, text)


def string_literals(code):
    """(line, text) of each string literal of the code."""
    for match in re.finditer(r'"((?:\\.|[^"\\\n])*)"', code):
        yield code.count("\n", 0, match.start()) + 1, match.group(1)


def line_of(code, offset):
    return code.count("\n", 0, offset) + 1


def call_arguments(code, open_paren):
    """The top-level arguments of the call whose '(' is at open_paren."""
    token = re.compile(r'"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'|[()\[\]{},]')
    depth, start, arguments = 0, open_paren + 1, []
    for match in token.finditer(code, open_paren):
        c = match.group(0)
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
            if depth == 0:
                arguments.append(code[start:match.start()].strip())
                return arguments
        elif c == "," and depth == 1:
            arguments.append(code[start:match.start()].strip())
            start = match.end()
    return arguments


def tarjan(nodes, edges):
    index, low, stack, on_stack, components = {}, {}, [], set(), []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on_stack.add(v)
        for w in sorted(edges[v]):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            component = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                component.append(w)
                if w == v:
                    break
            components.append(sorted(component))
    for v in nodes:
        if v not in index:
            visit(v)
    return components


def report_includes(folders, code_of):
    forms = {}
    for folder in folders:
        for form in glob.glob(os.path.join(ROOT, folder, "*.ui")):
            forms["ui_" + os.path.splitext(os.path.basename(form))[0] + ".h"] = folder
    counts = defaultdict(int)
    for path, code in code_of.items():
        source = relative(path).split(os.sep)[0]
        for match in re.finditer(r'^\s*#\s*include\s*"([^"]+)"', code, re.M):
            name = match.group(1)
            target = name.split("/")[0] if "/" in name else forms.get(name, source)
            if target in folders and target != source:
                counts[(source, target)] += 1
    edges = defaultdict(set)
    for (source, target) in counts:
        edges[source].add(target)

    print("== Include edges between folders (including folder -> included folder: includes)")
    for (source, target), n in sorted(counts.items()):
        print("  %-10s -> %-10s %4d" % (source, target, n))

    components = tarjan(folders, edges)
    loops = [c for c in components if len(c) > 1]
    print("\n== Include loops among folders: %d" % len(loops))
    for loop in loops:
        inside = sorted((s, t) for (s, t) in counts if s in loop and t in loop)
        print("  loop of %s" % ", ".join(loop))
        print("    edges inside: %s" % ", ".join("%s->%s" % e for e in inside))

    # Floors over the loops taken as one node each: a floor is one above the highest it includes.
    component_of = {v: tuple(c) for c in components for v in c}
    floor = {}

    def floor_of(component):
        if component not in floor:
            floor[component] = 0
            below = {component_of[t] for v in component for t in edges[v]} - {component}
            floor[component] = 1 + max((floor_of(c) for c in below), default=-1)
        return floor[component]
    for c in components:
        floor_of(tuple(c))
    print("\n== Floors (0 includes no other folder; a loop counts as one floor)")
    for level in sorted(set(floor.values()), reverse=True):
        names = sorted("{%s}" % ", ".join(c) if len(c) > 1 else c[0] for c in floor if floor[c] == level)
        print("  %d: %s" % (level, "  ".join(names)))


def report_name_calls(code_of):
    sites = []
    signature = re.compile(r"^[A-Za-z_]\w*\([\w<>:,\s*&]*\)$")
    for path, code in sorted(code_of.items()):
        for match in re.finditer(r"\binvokeMethod\s*\(", code):
            arguments = call_arguments(code, match.end() - 1)
            if len(arguments) > 1 and arguments[1].startswith('"'):
                sites.append((relative(path), line_of(code, match.start()), "invokeMethod " + arguments[1]))
        for match in re.finditer(r"\b(SIGNAL|SLOT)\s*\(", code):
            sites.append((relative(path), line_of(code, match.start()), match.group(1) + "()"))
        for line, text in string_literals(code):
            if signature.match(text):
                sites.append((relative(path), line, 'signature "%s"' % text))
    # A SIGNAL()/SLOT() argument is a signature too: count the macro only.
    macro_lines = {(p, l) for (p, l, what) in sites if what in ("SIGNAL()", "SLOT()")}
    sites = [s for s in sites if not (s[2].startswith("signature") and (s[0], s[1]) in macro_lines)]
    print("\n== Calls by method-name string: %d" % len(sites))
    per_folder = defaultdict(int)
    for path, line, what in sites:
        per_folder[path.split(os.sep)[0]] += 1
    print("  by folder: " + ", ".join("%s %d" % kv for kv in sorted(per_folder.items())))
    for path, line, what in sites:
        print("  %s:%d  %s" % (path, line, what))


def report_html(code_of):
    tag = re.compile(r"</?([A-Za-z][A-Za-z0-9]*)(?=[\s>/]|$)")
    tags, literals = defaultdict(int), defaultdict(int)
    for path, code in code_of.items():
        if relative(path).split(os.sep)[0] not in HTML_FOLDERS:
            continue
        for _, text in string_literals(code):
            n = sum(1 for m in tag.finditer(text) if m.group(1).lower() in HTML_TAGS)
            tags[relative(path)] += n
            literals[relative(path)] += 1 if n else 0
    written = sorted(p for p, n in tags.items() if n)
    print("\n== HTML tags written in %s: %d, in %d string literals" % (
        " and ".join(f + "/" for f in HTML_FOLDERS), sum(tags.values()), sum(literals.values())))
    for path in written:
        print("  %-45s %4d tags in %3d literals" % (path, tags[path], literals[path]))


def report_controller():
    files = sorted(glob.glob(os.path.join(ROOT, "gui", "cxToolsGui*")))
    lines = {relative(f): sum(1 for _ in open(f, encoding="utf-8")) for f in files}
    print("\n== Lines of gui/cxToolsGui*: %d in %d files" % (sum(lines.values()), len(lines)))
    for path, n in lines.items():
        print("  %-45s %4d" % (path, n))


def report_globals(code_of):
    declared = []
    for path, code in sorted(code_of.items()):
        if not path.endswith(".h"):
            continue
        for match in re.finditer(r'^\s*extern\s+(?!"C")([^;()]*?)\b([A-Za-z_]\w*)\s*;', code, re.M):
            declared.append((relative(path), match.group(2)))
    print("\n== Globals declared extern: %d" % len(declared))
    for header in sorted({h for h, _ in declared}):
        names = [n for h, n in declared if h == header]
        folder = header.split(os.sep)[0]
        word = re.compile(r"\b(%s)\b" % "|".join(names))
        users = sorted(relative(p) for p, code in code_of.items()
                       if relative(p).split(os.sep)[0] != folder and word.search(code))
        print("  %s: %s" % (header, ", ".join(names)))
        print("  named in %d files outside %s/: %s" % (len(users), folder, ", ".join(users)))


def report_layer_patterns():
    path = os.path.join(ROOT, "cmake", "Layers.cmake")
    text = strip_cmake_comments(open(path, encoding="utf-8").read())
    by_folder = re.compile(r"^[\w/]+/\*\.\w+$")
    per_os = "${KB_PLATFORM_SUFFIX}"
    picked, per_os_picks = [], []
    for call in re.finditer(r"\b(kb_glob|file\s*\(\s*GLOB|set)\s*\(?([^)]*)\)", text):
        kind, body = call.group(1), call.group(2).split()
        if kind == "set":
            if not body or not body[0].endswith("_NAMES"):
                continue
            patterns = body[1:]
        else:
            patterns = [w for w in body[1:] if w not in ("CONFIGURE_DEPENDS", "RELATIVE")
                        and not w.startswith("${CMAKE_")]
        for pattern in patterns:
            if "*" not in pattern and "${" not in pattern:
                continue
            if per_os in pattern:
                per_os_picks.append(pattern)
            elif not by_folder.match(pattern) and not pattern.startswith("${"):
                picked.append(pattern)
    print("\n== Patterns in cmake/Layers.cmake that pick a layer's files by name: %d" % len(picked))
    for pattern in picked:
        print("  " + pattern)
    if per_os_picks:
        print("  (by operating system, within one folder: %s)" % ", ".join(per_os_picks))
    views = re.finditer(r"\bkb_view\s*\(\s*(\w+)([^)]*)\)", text)
    files = [(v.group(1), w) for v in views for w in v.group(2).split() if "." in os.path.basename(w)]
    print("  single files in views (a layer seeing part of a folder): %d" % len(files))
    for view, name in files:
        print("    %-22s %s" % (view, name))


def strip_cmake_comments(text):
    return re.sub(r"#[^\n]*", "", text)


def main():
    folders = production_folders()
    code_of = {p: strip_comments(open(p, encoding="utf-8").read()) for f in folders for p in sources_of(f)}
    print("Folders of production code: " + ", ".join(folders))
    report_includes(folders, code_of)
    report_name_calls(code_of)
    report_html(code_of)
    report_controller()
    report_globals(code_of)
    report_layer_patterns()


if __name__ == "__main__":
    main()
