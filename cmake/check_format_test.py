#!/usr/bin/env python3
"""Shows that check_format.py names what is off and that --fix mends it, on a small tree."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
CHECK = os.path.join(HERE, 'check_format.py')
ROOT = os.path.dirname(HERE)


def write(root, path, text):
    full = os.path.join(root, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, 'w', newline='') as f:
        f.write(text)


def check(root, *extra):
    done = subprocess.run([sys.executable, CHECK, root, *extra], capture_output=True, text=True)
    return done.returncode, done.stdout


class CheckFormatTest(unittest.TestCase):
    def test_files_that_are_off_are_named_and_format_mends_them(self):
        with tempfile.TemporaryDirectory() as root:
            for config in ('.clang-format', '.editorconfig'):
                shutil.copy(os.path.join(ROOT, config), root)
            write(root, 'src/good.cpp', 'int Answer() { return 42; }\n')
            write(root, 'src/bad.cpp', 'int  Answer( ){return 42;}\n')
            write(root, 'notes.md', 'trailing   \nno final newline')
            write(root, 'fuzz/x/seeds/raw', 'bytes \t')
            code, out = check(root)
            self.assertEqual(code, 1, out)
            self.assertIn('src/bad.cpp: is not formatted as .clang-format says (from line 1)', out)
            self.assertIn('notes.md: has trailing whitespace (line 1); has no final newline', out)
            self.assertNotIn('good.cpp', out)
            self.assertNotIn('seeds', out)
            self.assertIn('2 file(s) do not follow .clang-format or .editorconfig: run ./x format', out)

            code, out = check(root, '--fix')
            self.assertEqual(code, 0, out)
            code, out = check(root)
            self.assertEqual(code, 0, out)
            with open(os.path.join(root, 'notes.md')) as f:
                self.assertEqual(f.read(), 'trailing\nno final newline\n')

    def test_tabs_are_reported_and_left_to_the_author(self):
        with tempfile.TemporaryDirectory() as root:
            shutil.copy(os.path.join(ROOT, '.editorconfig'), root)
            shutil.copy(os.path.join(ROOT, '.clang-format'), root)
            write(root, 'tool.py', 'def f():\n\treturn 1\n')
            code, out = check(root, '--fix')
            self.assertEqual(code, 1, out)
            self.assertIn('tool.py: indents with tabs (line 2) (mend by hand)', out)


if __name__ == '__main__':
    unittest.main()
