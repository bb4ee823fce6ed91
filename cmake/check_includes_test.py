#!/usr/bin/env python3
"""Shows that check_includes.py fails on each kind of fault, on small source trees of its own."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'check_includes.py')


def run(files):
    """Writes {path below the root: text} and runs the check on it: (exit code, output)."""
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, 'w') as f:
                f.write(text)
        done = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
        return done.returncode, done.stdout


def tree(services_deps, services_include='', net_deps='qv::services_queue'):
    return {
        'src/services/queue/CMakeLists.txt': f'qv_library(services_queue{services_deps})\n',
        'src/services/queue/queue.h': f'#pragma once\n{services_include}',
        'src/net/CMakeLists.txt': f'qv_library(net DEPS {net_deps})\n',
        'src/net/session.cpp': '#include "net/session.h"\n#include "services/queue/queue.h"\n',
        'src/net/session.h': '#pragma once\n',
    }


class CheckIncludesTest(unittest.TestCase):
    def test_a_tree_that_matches_passes(self):
        code, out = run(tree(''))
        self.assertEqual(code, 0, out)

    def test_faults_fail_with_their_reason(self):
        cases = [
            ('an include up the layer order', tree(' DEPS qv::net', '#include "net/session.h"\n'),
             'includes up the layer order'),
            ('an undeclared dependency', tree('', net_deps=''), 'which its DEPS do not list'),
            ('an unused dependency', tree('', net_deps='qv::services_queue fmt::fmt-header-only'),
             'which none of its sources includes'),
            ('a dependency that is no library', tree('', net_deps='qv::services_queue qv::nothing'),
             'no library of src/'),
        ]
        for name, files, reason in cases:
            with self.subTest(name):
                code, out = run(files)
                self.assertEqual(code, 1, out)
                self.assertIn(reason, out)

    def test_a_cycle_within_a_layer_fails(self):
        files = tree('')
        files['src/services/queue/CMakeLists.txt'] = 'qv_library(services_queue DEPS qv::services_timer)\n'
        files['src/services/queue/queue.h'] = '#pragma once\n#include "services/timer/timer.h"\n'
        files['src/services/timer/CMakeLists.txt'] = 'qv_library(services_timer DEPS qv::services_queue)\n'
        files['src/services/timer/timer.h'] = '#pragma once\n#include "services/queue/queue.h"\n'
        code, out = run(files)
        self.assertEqual(code, 1, out)
        self.assertIn('dependency cycle', out)


if __name__ == '__main__':
    unittest.main()
