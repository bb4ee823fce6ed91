#!/usr/bin/env python3
"""Checks that the tree follows .clang-format (C++ sources) and .editorconfig (every text file).

Usage: check_format.py SOURCE_ROOT [--fix] [--clang-format PROGRAM]

Without --fix it lists every file that is off, with what is wrong, and fails; `./x format`
(this script with --fix) mends them: clang-format rewrites the C++ sources, and trailing
whitespace and missing final newlines are mended in the rest. Tabs and non-UTF-8 text are
only reported. The files are those git knows or would add (tracked, or untracked and not
ignored); outside a git checkout, every file below the root but build folders and dot folders.
"""
import concurrent.futures
import fnmatch
import os
import re
import subprocess
import sys

CPP = ('.h', '.hpp', '.cpp', '.cc')


def list_files(root):
    try:
        out = subprocess.run(['git', 'ls-files', '--cached', '--others', '--exclude-standard', '-z'], cwd=root,
                             check=True, capture_output=True).stdout
        return sorted(p for p in out.decode().split('\0') if p and os.path.isfile(os.path.join(root, p)))
    except (OSError, subprocess.CalledProcessError):
        files = []
        for dp, dirs, names in os.walk(root):
            dirs[:] = [d for d in dirs if not d.startswith('.') and not d.startswith('build')]
            files += [os.path.relpath(os.path.join(dp, n), root).replace(os.sep, '/') for n in names]
        return sorted(files)


def glob_regex(glob):
    """An .editorconfig section glob as a regular expression over paths relative to the root."""
    out, i = '', 0
    while i < len(glob):
        c = glob[i]
        if glob.startswith('**', i):
            out, i = out + '.*', i + 2
            continue
        if c == '*':
            out += '[^/]*'
        elif c == '?':
            out += '[^/]'
        elif c == '{':
            end = glob.index('}', i)
            out += '(' + '|'.join(re.escape(p) for p in glob[i + 1:end].split(',')) + ')'
            i = end
        else:
            out += re.escape(c)
        i += 1
    # A glob without a slash matches a file name in any folder.
    return re.compile(('(.*/)?' if '/' not in glob else '') + out.lstrip('/') + '$')


def read_editorconfig(root):
    sections, current = [], None
    for line in open(os.path.join(root, '.editorconfig'), encoding='utf-8'):
        line = line.strip()
        if not line or line[0] in '#;':
            continue
        if line.startswith('['):
            current = (glob_regex(line[1:-1]), {})
            sections.append(current)
        elif current is not None and '=' in line:
            key, value = (p.strip().lower() for p in line.split('=', 1))
            current[1][key] = value
    return sections


def properties(sections, path):
    props = {}
    for pattern, values in sections:
        if pattern.match(path):
            props.update(values)
    return {k: v for k, v in props.items() if v != 'unset'}


def editorconfig_problems(root, path, props, fix):
    full = os.path.join(root, path)
    data = open(full, 'rb').read()
    if b'\0' in data:
        return []  # binary
    problems = []
    if props.get('charset') == 'utf-8':
        try:
            data.decode('utf-8')
        except UnicodeDecodeError as e:
            problems.append(f'is not UTF-8 (byte {e.start})')
    lines = data.split(b'\n')
    if props.get('end_of_line') == 'lf' and b'\r' in data:
        problems.append('has CR line ends')
    if props.get('trim_trailing_whitespace') == 'true':
        bad = [n + 1 for n, l in enumerate(lines) if l != l.rstrip(b' \t')]
        if bad:
            problems.append(f'has trailing whitespace (line {bad[0]}' + (f' and {len(bad) - 1} more)' if len(bad) > 1 else ')'))
            if fix:
                lines = [l.rstrip(b' \t') for l in lines]
    if props.get('indent_style') == 'space':
        bad = [n + 1 for n, l in enumerate(lines) if l[:len(l) - len(l.lstrip(b' \t'))].count(b'\t')]
        if bad:
            problems.append(f'indents with tabs (line {bad[0]})')
    if props.get('insert_final_newline') == 'true' and data and not data.endswith(b'\n'):
        problems.append('has no final newline')
        if fix:
            lines.append(b'')
    if fix:
        mended = b'\n'.join(lines)
        if mended != data:
            open(full, 'wb').write(mended)
    return problems


def clang_format_problem(root, path, program, fix):
    full = os.path.join(root, path)
    if fix:
        subprocess.run([program, '-i', '--style=file', full], check=True)
        return None
    formatted = subprocess.run([program, '--style=file', full], check=True, capture_output=True).stdout
    if formatted == open(full, 'rb').read():
        return None
    ours, theirs = open(full, 'rb').read().split(b'\n'), formatted.split(b'\n')
    first = next((n for n, (a, b) in enumerate(zip(ours, theirs)) if a != b), min(len(ours), len(theirs)))
    return f'is not formatted as .clang-format says (from line {first + 1})'


def main():
    args = sys.argv[1:]
    fix = '--fix' in args
    program = 'clang-format'
    if '--clang-format' in args:
        program = args[args.index('--clang-format') + 1]
    root = os.path.abspath(args[0])
    sections = read_editorconfig(root)
    files = list_files(root)

    problems = {}
    for path in files:
        for p in editorconfig_problems(root, path, properties(sections, path), fix):
            problems.setdefault(path, []).append(p)
    sources = [p for p in files if p.endswith(CPP)]
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 4) as pool:
        for path, problem in zip(sources, pool.map(lambda p: clang_format_problem(root, p, program, fix), sources)):
            if problem:
                problems.setdefault(path, []).append(problem)

    if fix:
        remaining = {p: [q for q in ps if 'tabs' in q or 'UTF-8' in q] for p, ps in problems.items()}
        remaining = {p: ps for p, ps in remaining.items() if ps}
        for path, ps in sorted(remaining.items()):
            print(f'{path}: {"; ".join(ps)} (mend by hand)')
        print(f'formatted {len(sources)} sources; {len(remaining)} file(s) need mending by hand')
        return 1 if remaining else 0
    for path, ps in sorted(problems.items()):
        print(f'{path}: {"; ".join(ps)}')
    if problems:
        print(f'{len(problems)} file(s) do not follow .clang-format or .editorconfig: run ./x format')
        return 1
    print(f'{len(files)} files follow .editorconfig, {len(sources)} C++ sources follow .clang-format')
    return 0


if __name__ == '__main__':
    sys.exit(main())
