#!/usr/bin/env python3
"""Checks that the libraries under src/ depend on each other the way their sources include.

Each folder of src/ whose CMakeLists.txt calls qv_library() is one target; a folder without one
belongs to the nearest folder above it that has one. For every target this compares the targets
(and the few system libraries below) whose headers its sources include with the DEPS it
declares, and the edges with the layer order, bottom up. It fails on an include of a header of
an undeclared target, a declared dependency nothing includes, an include that runs up the layer
order and a cycle between targets.

Usage: check_includes.py SOURCE_ROOT [--deps TARGET]  (--deps prints what TARGET's DEPS must be)
"""
import os
import re
import sys

# Bottom up. A path below src/ takes the layer of the longest prefix that matches it; targets of
# one layer may depend on each other (without a cycle).
LAYERS = [
    ['engine'],
    ['services', 'boot/settings'],
    ['platform'],
    ['net'],
    ['resources'],
    ['lua'],
    ['media'],
    ['designer'],
    ['anim'],
    ['ui', 'ui/framework'],
    ['ui/widgets', 'ui/text'],
    ['ui/lists'],
    ['boot/startup'],
    ['lua/bindings'],
]

# System libraries by the headers that need them (first path part, or the whole name).
SYSTEM = {
    'zlib.h': 'ZLIB::ZLIB',
    'libdeflate.h': 'libdeflate::libdeflate',
    'openssl': 'OpenSSL::Crypto',
    'nettle': 'nettle::nettle', 'gmp.h': 'nettle::nettle',
    'sqlite3.h': 'SQLite::SQLite3',
    'lua.h': 'Lua::Lua', 'lauxlib.h': 'Lua::Lua', 'lualib.h': 'Lua::Lua', 'lua.hpp': 'Lua::Lua',
    'asio.hpp': 'asio::asio', 'asio': 'asio::asio',
    'stb': 'stb::stb',
    'curl': 'CURL::headers',
    'dlfcn.h': '${CMAKE_DL_LIBS}',
    'nlohmann': 'nlohmann_json::nlohmann_json',
    'fmt': 'fmt::fmt-header-only',
    'ft2build.h': 'Freetype::Freetype', 'freetype': 'Freetype::Freetype',
    'unicode': 'ICU::uc', 'unicode/regex.h': 'ICU::i18n',
}
# Declared for what no include line shows (threads, compile definitions).
UNCHECKED = {'Threads::Threads'}

INCLUDE = re.compile(r'^\s*#\s*include\s+([<"])([^">]+)[">]', re.M)
LIBRARY = re.compile(r'qv_library\(\s*(\w+)([^)]*)\)', re.S)


def layer_of(rel_dir):
    best, best_len = None, -1
    for n, prefixes in enumerate(LAYERS):
        for p in prefixes:
            if (rel_dir == p or rel_dir.startswith(p + '/')) and len(p) > best_len:
                best, best_len = n, len(p)
    return best


def load_targets(src):
    """Target name -> (folder relative to src, declared deps)."""
    targets = {}
    for dp, _, files in os.walk(src):
        if 'CMakeLists.txt' not in files:
            continue
        text = open(os.path.join(dp, 'CMakeLists.txt')).read()
        text = re.sub(r'#.*', '', text)
        for name, rest in LIBRARY.findall(text):
            words = rest.split()
            deps = words[words.index('DEPS') + 1:] if 'DEPS' in words else []
            deps = [d[len('qv::'):] if d.startswith('qv::') else d for d in deps]
            targets[name] = (os.path.relpath(dp, src).replace(os.sep, '/'), deps)
    return targets


def main():
    root = sys.argv[1]
    src = os.path.join(root, 'src')
    targets = load_targets(src)
    by_dir = {d: t for t, (d, _) in targets.items()}

    def owner(rel_path):
        d = os.path.dirname(rel_path)
        while True:
            if d in by_dir:
                return by_dir[d]
            if not d:
                return None
            d = os.path.dirname(d)

    used = {t: {} for t in targets}  # target -> dep -> first include line that needs it
    errors = []
    for dp, _, files in os.walk(src):
        for f in sorted(files):
            if not f.endswith(('.h', '.hpp', '.cpp')):
                continue
            path = os.path.join(dp, f)
            rel = os.path.relpath(path, src).replace(os.sep, '/')
            me = owner(rel)
            if me is None:
                errors.append(f'src/{rel}: belongs to no library')
                continue
            text = open(path, errors='ignore').read()
            for m in INCLUDE.finditer(text):
                kind, inc = m.groups()
                line = text.count('\n', 0, m.start()) + 1
                close = '"' if kind == '"' else '>'
                where = f'src/{rel}:{line}: #include {kind}{inc}{close}'
                if kind == '"':
                    if not os.path.exists(os.path.join(src, inc)):
                        continue  # a header beside the tools or a system header in quotes
                    dep = owner(inc)
                else:
                    dep = SYSTEM.get(inc) or SYSTEM.get(inc.split('/')[0])
                if dep is None or dep == me:
                    continue
                used[me].setdefault(dep, where)

    if len(sys.argv) > 3 and sys.argv[2] == '--deps':
        print(' '.join(sorted(used[sys.argv[3]], key=lambda d: (d in SYSTEM.values(), d))))
        return 0

    for t, (d, declared) in sorted(targets.items()):
        mine = layer_of(d)
        for dep, where in sorted(used[t].items()):
            if dep not in declared:
                errors.append(f'{where}: {t} includes {dep}, which its DEPS do not list')
            if dep in targets:
                theirs = layer_of(targets[dep][0])
                if mine is None or theirs is None or theirs > mine:
                    errors.append(f'{where}: {t} ({d}) includes up the layer order: {dep} ({targets[dep][0]})')
        for dep in declared:
            if dep in UNCHECKED:
                continue
            if dep not in targets and dep not in SYSTEM.values():
                errors.append(f'{d}/CMakeLists.txt: {t} lists {dep}, which is no library of src/')
            elif dep not in used[t]:
                errors.append(f'{d}/CMakeLists.txt: {t} lists {dep}, which none of its sources includes')

    # Cycles over the declared edges.
    state = {}

    def visit(t, trail):
        state[t] = 1
        for dep in targets[t][1]:
            if dep not in targets:
                continue
            if state.get(dep) == 1:
                errors.append('dependency cycle: ' + ' -> '.join(trail[trail.index(dep):] + [dep]))
            elif dep not in state:
                visit(dep, trail + [dep])
        state[t] = 2

    for t in sorted(targets):
        if t not in state:
            visit(t, [t])

    for e in errors:
        print(e)
    if errors:
        print(f'{len(errors)} include or dependency error(s)')
        return 1
    print(f'{len(targets)} libraries: includes match their dependencies and the layer order')
    return 0


if __name__ == '__main__':
    sys.exit(main())
