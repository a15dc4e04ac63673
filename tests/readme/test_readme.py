"""Every command and snippet README.md and the guides in docs/ show, run as a
reader runs it: the shell lines from the source tree, the Python snippets
with Debian's interpreter, each after what the text says comes before it
(the first script, a host, a run, a sample file). /tmp in them is a folder of the
test's own, and the program keeps its logs, configuration and runtime
folder in temporary folders, so that nothing is written into build/bin.

A block the table below does not know fails the test: a new command or
snippet in the README or a guide gets its way of running here."""

import os
import pathlib
import re
import subprocess
import sys

import pytest

SOURCE = pathlib.Path(os.environ['TROVA_SOURCE_DIR'])
BUILD = pathlib.Path(os.environ['TROVA_BUILD_DIR'])
PYTHON = '/usr/bin/python3'


# The README and the guides it points at, in the order it names them.
GUIDES = ['README.md', 'docs/first-steps.md', 'docs/launcher.md', 'docs/workbench.md', 'docs/python-module.md',
          'docs/plugins.md', 'docs/bridge.md', 'docs/stand-ins.md', 'docs/contributing.md']


def guide_texts():
    return {name: (SOURCE / name).read_text(encoding='utf-8') for name in GUIDES}


def readme_blocks():
    """The code blocks of the README and the guides: (where, language,
    text), where is file:line. Indented blocks are shell commands unless
    the table says otherwise."""
    blocks = []
    for name, text in guide_texts().items():
        lines, i = text.split('\n'), 0
        while i < len(lines):
            if lines[i].startswith('```'):
                end = next(j for j in range(i + 1, len(lines)) if lines[j].startswith('```'))
                blocks.append(('{}:{}'.format(name, i + 1), lines[i][3:].strip(), '\n'.join(lines[i + 1:end])))
                i = end + 1
            elif lines[i].startswith('    ') and (i == 0 or not lines[i - 1].strip()):
                end = i
                while end < len(lines) and lines[end].startswith('    '):
                    end += 1
                blocks.append(('{}:{}'.format(name, i + 1), 'indented', '\n'.join(line[4:] for line in lines[i:end])))
                i = end
            else:
                i += 1
    return blocks


def test_the_readme_points_at_every_guide():
    """Each guide is named in the README, and each Markdown page of docs/
    (the manuals apart) is a guide."""
    readme = (SOURCE / 'README.md').read_text(encoding='utf-8')
    assert [name for name in GUIDES[1:] if '`{}`'.format(name) not in readme] == []
    assert sorted('docs/' + path.name for path in (SOURCE / 'docs').glob('*.md')) == sorted(GUIDES[1:])


# What comes before a snippet, as the text around it says. 'first script':
# the Python module's first script comes first, as a reader pastes
# the blocks after it in order.
BUSY_RUN = '''import trovaauto
from trovaprobe import ProbeSimulation as Run
assert Run.start('crossroads', 1200.0) == ''
Run.step(600)
supervisor = Run.supervisor()
manager = Run.drivingManagerTask()
'''
PEDESTRIAN_RUN = '''import trovaauto
from PySide2.QtCore import QPointF
from PySide2.QtGui import QColor
from trovaprobe import ProbeSimulation as Run
assert Run.startFile('{tmp}/plaza.trova') == ''
Run.step(600)
'''
PLAZA_VIEW = '''import trovaauto
from PySide2.QtCore import QRectF
from PySide2.QtWidgets import QApplication, QGraphicsView
factory = trovaauto.CorvexFactory()
factory.build(None, {'netFile': '{tmp}/plaza.trova'})
'''
PLUGIN_RUN = '''import trovaauto
from PySide2.QtWidgets import QApplication
factory = trovaauto.CorvexFactory()
plugin, path = None, '{tmp}/cross.trova'
'''
HOST_RUN = '''import trovaauto
from PySide2.QtWidgets import QAction
'''
# C++ is compiled (syntax and types) as a plug-in library or a program
# around it writes it; {snippet} stands for the block.
PLUGIN_LIBRARY = '''#include "IBridgeSourcePlugin.h"
{snippet}
'''
BRIDGE_PROGRAM = '''#include "BridgeConfig.h"
#include "TrovaBridge.h"
struct MyFlow : IBridgeFlow {
    explicit MyFlow(QSharedPointer<BridgeContext>) {}
    void recvMessage(std::shared_ptr<void>) override {}
};
void program()
{
{snippet}
(void)plugin;
}
'''
CXX_INCLUDES = ['platform/TrovaInterfaces', 'platform/TrovaInterfaces/bridge', 'platform/TrovaSupport', 'TrovaBridge']
SAMPLE = str(BUILD / 'bin' / 'trova-sample-net')

# How each block runs, by its first line: ('shell', sample files made
# first), ('python', prelude, sample files), ('until-closed', seconds) for a program that
# runs until its window closes, ('c++', what surrounds it) or ('synopsis',
# the command it describes).
WAYS = {
    './scripts/run.sh': ('shell',),
    './scripts/install-deps.sh && ./scripts/build.sh': ('shell',),
    'build/bin/trova-sample-net --force --flow 600 --plan crossroads /tmp/cross.trova': ('shell',),
    'build/bin/trova-sim /tmp/cross.trova --seconds 600 --seed 1': (
        'shell', (('--flow', '600', '--plan', 'crossroads', 'cross.trova'),)),
    'build/bin/trova-sample-net --force --flow 400 plaza /tmp/plaza.trova': ('shell',),
    './scripts/test.sh': ('shell',),
    'build/bin/Corvex [OPTIONS] [arguments for the main window]': ('synopsis', 'build/bin/Corvex --help'),
    'PYTHONPATH=build/bin /usr/bin/python3 -c "import trovaauto"': ('shell',),
    '/usr/bin/python3 examples/net_build.py /tmp/two-links.trova': ('shell',),
    'import trovaauto\nfrom PySide2.QtCore import QPointF': ('python', '', ()),
    '/usr/bin/python3 examples/net_signals.py /tmp/signals.trova': ('shell',),
    'from trovaauto import Online                 # after the first script': ('python', 'first script', ()),
    '/usr/bin/python3 examples/test_site.py /tmp/site.trova': ('shell',),
    'import trovaauto\nprint(trovaauto.m2p(2.5))': ('python', '', ()),
    'from PySide2.QtCore import QPointF\nfrom trovaauto import Online': ('python', '', ()),
    'from trovaauto import TrovaAutonomous as Autonomous': ('python', 'first script', ()),
    'links = trovaauto.corvexIFace().netInterface().links()': ('python', 'first script', ()),
    'import trovaauto\n# /tmp/facilities.trova': (
        'python', '', (('--flow', '600', '--facilities', 'crossroads', 'facilities.trova'),)),
    'vehicle = supervisor.vehisInLink(1)[0]': ('python', BUSY_RUN, ()),
    'from trovaauto import Online\nfrom trovaprobe import ProbeControl': (
        'python', '', (('--flow', '600', '--plan', '--detectors', '--zones', 'crossroads', 'control.trova'),)),
    'from trovaprobe import ProbeNetwork as Network\nNetwork.openSample': ('python', '', ()),
    'from trovaprobe import ProbeNetwork as Network, ProbeTollParking': (
        'python', '', (('--toll', '--car-park', 'crossroads', 'toll.trova'),)),
    'from trovaprobe import ProbeNetwork as Network, ProbeScenes': (
        'python', '', (('--library', 'crossroads', 'city.trova'),)),
    'for pedestrian in Run.pedestrians():': ('python', PEDESTRIAN_RUN, (('--flow', '400', 'plaza', 'plaza.trova'),)),
    'widgets = QApplication.allWidgets()': ('python', PLAZA_VIEW, (('--flow', '400', 'plaza', 'plaza.trova'),)),
    './scripts/test-sanitized.sh': ('shell',),
    './scripts/build.sh\nbuild/bin/trova-sample-net --force crossroads /tmp/cross.trova': ('until-closed', 15),
    'import sys\nimport trovaauto': ('until-closed', 20, (('crossroads', 'cross.trova'),)),
    "factory.build(plugin, {'netFile': path": ('python', PLUGIN_RUN, (('--flow', '600', 'crossroads', 'cross.trova'),)),
    'build/bin/trova-sample-net --force --flow 900 --plan crossroads /tmp/cross.trova': ('until-closed', 15),
    'build/bin/trova-sample-net --force --flow 5000 --plan --size 12 --spacing 1000 grid /tmp/big.trova': ('shell',),
    'class SpeedCap(trovaauto.PyCustomerSimulator):': ('python', 'import trovaauto\n', ()),
    'build/bin/trova-sample-net --force --flow 900 --plan --detectors crossroads /tmp/cross': ('shell',),
    'factory = trovaauto.CorvexFactory()': ('python', HOST_RUN, (('--flow', '900', 'crossroads', 'cross.trova'),)),
    'extern "C" Q_DECL_EXPORT QString name();': ('c++', PLUGIN_LIBRARY),
    'gBridgeConfig.mSrcPluginHandlerCount = 4;': ('c++', BRIDGE_PROGRAM),
}


def way_of(text):
    matches = [key for key in WAYS if text.startswith(key)]
    return WAYS[max(matches, key=len)] if matches else None


def environment(tmp):
    """The program's state in the test's folders; no display of its own,
    so run.sh starts a virtual one. run.sh finds the programs through a
    build folder of the test's own, which keeps its screenshot."""
    env = {key: value for key, value in os.environ.items() if key not in ('DISPLAY', 'QT_QPA_PLATFORM')}
    build = tmp / 'build'
    if not build.exists():
        build.mkdir()
        (build / 'bin').symlink_to(BUILD / 'bin')
    env.update({'TROVA_LOG_DIR': str(tmp / 'logs'), 'TROVA_CONFIG_FILE': str(tmp / 'config.json'),
                'TROVA_WIN_RUNTIME_DIR': str(tmp / 'runtime'), 'TROVA_WIN_CLOSE_AFTER_MS': '9000',
                'TROVA_BUILD_DIR': str(build), 'XDG_CONFIG_HOME': str(tmp / 'config'),
                'TROVA_SCREENSHOT_DELAY': '3', 'PYTHONPATH': '{}:{}'.format(BUILD / 'bin', BUILD / 'tests' / 'python')})
    return env


# The scripts that install, build or run the whole suite are checked (there,
# executable, sound shell), not run: this test is part of what they run.
# run.sh starts what is built, as after its first time.
CHECKED = re.compile(r'\./scripts/(install-deps|build|test|test-sanitized)\.sh\b')


def as_here(text, tmp):
    """The block with /tmp/ in the test's folder and build/ the build tree."""
    text = text.replace('/tmp/', str(tmp) + '/')
    text = CHECKED.sub(r'checked scripts/\1.sh', text)
    text = re.sub(r'\./scripts/run\.sh(?! --no-build)', './scripts/run.sh --no-build', text)
    return re.sub(r'(?<![\w/.])build/', str(BUILD) + '/', text)


SHELL = 'set -e\nchecked() { test -x "$1" && bash -n "$1"; }\n'


def run(command, tmp, timeout=600, display=False, **kwargs):
    """A command from the source tree. Without display, as the README says
    for a machine without one: with QT_QPA_PLATFORM=offscreen."""
    env = environment(tmp)
    if not display:
        env['QT_QPA_PLATFORM'] = 'offscreen'
    return subprocess.run(command, cwd=SOURCE, env=env, capture_output=True, text=True, timeout=timeout, **kwargs)


def make_samples(samples, tmp):
    for arguments in samples:
        *options, name = arguments
        subprocess.run([SAMPLE, '--force', *options, str(tmp / name)], check=True, capture_output=True)


BLOCKS = readme_blocks()


def test_every_block_has_a_way_to_run():
    unknown = [(line, text.split('\n')[0]) for line, _, text in BLOCKS if way_of(text) is None]
    assert unknown == []


@pytest.mark.parametrize('line,language,text', BLOCKS, ids=[block[0] for block in BLOCKS])
def test_the_block_runs_as_written(line, language, text, tmp_path):
    way = way_of(text)
    assert way, '{} has no way to run'.format(line)
    kind = way[0]
    if kind == 'synopsis':
        result = run(['bash', '-c', as_here(way[1], tmp_path)], tmp_path)
        assert result.returncode == 0, result.stderr
        return
    if kind == 'c++':
        source = tmp_path / 'snippet.cpp'
        source.write_text(way[1].replace('{snippet}', text), encoding='utf-8')
        qt = subprocess.run(['pkg-config', '--cflags', 'Qt5Core'], capture_output=True, text=True, check=True)
        result = subprocess.run(['g++', '-std=c++17', '-fsyntax-only', '-fPIC', *qt.stdout.split(),
                                 *('-I' + str(SOURCE / folder) for folder in CXX_INCLUDES), str(source)],
                                capture_output=True, text=True)
        assert result.returncode == 0, result.stderr[-2000:]
        return
    if kind == 'shell':
        make_samples(way[1] if len(way) > 1 else (), tmp_path)
        # One shell, line after line, stopping at the first failure, as a
        # reader pastes the block.
        script = SHELL + as_here(text, tmp_path)
        result = run(['bash', '-c', script], tmp_path, display='scripts/run.sh' in text)
        assert result.returncode == 0, (result.stdout[-2000:], result.stderr[-2000:])
        return
    samples = way[2] if len(way) > 2 else ()
    make_samples(samples, tmp_path)
    if kind == 'until-closed':
        # The program runs until its window closes: it is still running,
        # without an error, after the time given.
        if language == 'python':
            program = tmp_path / 'snippet.py'
            program.write_text(as_here(text, tmp_path), encoding='utf-8')
            command = [PYTHON, str(program)]
        else:
            command = ['bash', '-c', SHELL + as_here(text, tmp_path)]
        env = environment(tmp_path)
        env['QT_QPA_PLATFORM'] = 'offscreen'
        process = subprocess.Popen(command, cwd=SOURCE, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                   text=True, start_new_session=True)
        try:
            _, errors = process.communicate(timeout=way[1])
            pytest.fail('ended by itself ({}): {}'.format(process.returncode, errors[-2000:]))
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, 15)
            process.communicate()
        return
    prelude = way[1]
    if prelude == 'first script':
        prelude = next(snippet for _, _, snippet in BLOCKS if way_of(snippet) == WAYS[
            'import trovaauto\nfrom PySide2.QtCore import QPointF']) + '\n'
        prelude = prelude.replace('/tmp/', str(tmp_path) + '/')
    program = tmp_path / 'snippet.py'
    program.write_text(prelude.replace('{tmp}', str(tmp_path)) + as_here(text, tmp_path) + '\n', encoding='utf-8')
    env = environment(tmp_path)
    env['QT_QPA_PLATFORM'] = 'offscreen'
    result = subprocess.run([PYTHON, str(program)], cwd=tmp_path, env=env, capture_output=True, text=True,
                            timeout=300)
    assert result.returncode == 0, (result.stdout[-2000:], result.stderr[-2000:])


def test_the_readme_names_the_user_manuals_pages():
    """The README names the user manual's pages as its index lists them,
    and the index lists every page there is, once."""
    manual = SOURCE / 'docs' / 'manual' / 'user'
    index = re.findall(r'^\d+\. \[([^]]+)\]\(([\w-]+\.md)\)', (manual / 'index.md').read_text(encoding='utf-8'),
                       re.MULTILINE)
    assert sorted(page for _, page in index) == sorted(path.name for path in manual.glob('*.md')
                                                       if path.name != 'index.md')
    readme = ' '.join((SOURCE / 'README.md').read_text(encoding='utf-8').split())
    named = re.search(r"the user manual \(in Chinese, in the interface's own words; its pages: ([^)]+)\)", readme)
    assert named, 'README.md no longer names the user manual\'s pages'
    assert re.split(r', ', named.group(1)) == [title for title, _ in index]


def test_the_signatures_the_readme_points_at_are_there(tmp_path):
    """What the README and the guides name for reading a signature shows one
    with Debian's interpreter: each `trovaauto….__signature__` or `….__doc__`
    they name, and help() of each object they name so."""
    readme = '\n'.join(guide_texts().values())
    attributes = re.findall(r'`(trovaauto(?:\.\w+)+\.__(?:doc|signature)__)`', readme)
    helped = re.findall(r'`help\((trovaauto(?:\.\w+)+)\)`', readme)
    assert attributes or helped, 'the README and the guides name no way to read a signature'
    program = 'import pydoc, trovaauto\n' + ''.join(
        'print(repr(str({})))\n'.format(expression) for expression in attributes) + ''.join(
        'print(repr(pydoc.render_doc({}, renderer=pydoc.plaintext)))\n'.format(name) for name in helped)
    env = environment(tmp_path)
    env['QT_QPA_PLATFORM'] = 'offscreen'
    result = subprocess.run([PYTHON, '-c', program], cwd=tmp_path, env=env, capture_output=True, text=True,
                            timeout=120)
    assert result.returncode == 0, result.stderr[-2000:]
    shown = result.stdout.splitlines()
    assert len(shown) == len(attributes) + len(helped)
    for named, text in zip(attributes + helped, shown):
        assert re.search(r'\((self|value)\b', text), '{} shows {}'.format(named, text[:200])
