"""The user manual speaks the interface's own words: every word it quotes
(in “ ”, a count the interface fills in written n) stands in a text of the workbench's or the host window's sources,
and its tables and chapters follow the product's ribbon, start page and
evaluation pages in their order."""

import os
import pathlib
import re

import pytest

SOURCE = pathlib.Path(os.environ['TROVA_SOURCE_DIR'])
MANUAL = SOURCE / 'docs' / 'manual' / 'user'
QML = SOURCE / 'TROVA_AUTO_SDK_UI' / 'TrovaAutoUi' / 'qml'
INTERFACE = [SOURCE / 'TROVA_AUTO_SDK_UI', SOURCE / 'platform' / 'TROVA_WIN']
SUFFIXES = {'.qml', '.js', '.cpp', '.h', '.json'}
LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
QUOTED = re.compile(r'“([^”]+)”')
# A count the interface fills in is written n or m: “复制（n）”.
COUNT = re.compile(r'(?<![A-Za-z])[nm](?![A-Za-z])')


def interface_texts():
    texts = set()
    for folder in INTERFACE:
        for path in folder.rglob('*'):
            if path.suffix in SUFFIXES and 'tests' not in path.relative_to(folder).parts:
                texts.update(LITERAL.findall(path.read_text(encoding='utf-8', errors='replace')))
    return texts


def is_the_interfaces(word, texts):
    """Each part of the word between its counts stands in one text."""
    return all(any(part in text for text in texts) for part in COUNT.split(word) if part)


def prose(page):
    """The page without its code: blocks and spans in backticks are file
    names and commands, not interface words."""
    text = (MANUAL / page).read_text(encoding='utf-8')
    text = re.sub(r'^(?:    |\t).*$', '', text, flags=re.MULTILINE)
    return re.sub(r'`[^`]*`', '', text)


def pages():
    return sorted(path.name for path in MANUAL.glob('*.md'))


def table_rows(page, heading):
    """The rows of the first table under the level-2 heading, as cells."""
    section = prose(page).split('\n## ' + heading + '\n', 1)[1].split('\n## ', 1)[0]
    rows = [line for line in section.splitlines() if line.startswith('|')]
    return [[cell.strip() for cell in row.strip('|').split('|')] for row in rows[2:]]


@pytest.fixture(scope='module')
def texts():
    return interface_texts()


@pytest.mark.parametrize('page', pages())
def test_every_quoted_word_is_the_interfaces(page, texts):
    quoted = QUOTED.findall(prose(page))
    assert quoted, page + ' quotes no interface word'
    unknown = sorted({word for word in quoted if not is_the_interfaces(word, texts)})
    assert unknown == []


@pytest.mark.parametrize('page', pages())
def test_the_user_manual_is_chinese(page):
    text = prose(page)
    chinese = len(re.findall(r'[\u4e00-\u9fff]', text))
    latin_words = re.findall(r'\b[A-Za-z]{4,}\b', text)
    # Product names, keys and a few technical words stay Latin.
    assert chinese > 10 * len(latin_words), latin_words


def ribbon():
    """The ribbon's groups as (title, [tool texts]); a tool whose text
    changes with the run (暂停仿真/恢复仿真) gives all of its texts."""
    ribbon_qml = (QML / 'workspace' / 'AutoWorkspaceRibbon.qml').read_text(encoding='utf-8')
    actions_qml = (QML / 'workspace' / 'AutoWorkspaceActions.qml').read_text(encoding='utf-8')
    texts = {key: re.findall(r'"([^"]+)"', text)
             for key, text in re.findall(r'key: "(\w+)"\n\s+text: ([^\n]+)', actions_qml)}
    texts['speed'] = ['仿真速度']
    groups = []
    for title, tools in re.findall(r'\{ title: "([^"]+)", tools: \[(.*?)\] \}', ribbon_qml, re.DOTALL):
        groups.append((title, [texts[key] for key in re.findall(r'key: "(\w+)"', tools)]))
    return groups


def test_the_developer_manual_quotes_the_interface_as_it_stands(texts):
    """The developer manual stays English; the Chinese words it quotes are
    the interface's (or the names the examples give)."""
    samples = set()
    for path in (SOURCE / 'examples').glob('*.py'):
        samples.update(re.findall(r"'([^'\n]+)'", path.read_text(encoding='utf-8')))
    quoted = set()
    for path in (SOURCE / 'docs' / 'manual' / 'developer').glob('*.md'):
        quoted.update(word for word in re.findall(r'"([^"\n]+)"', path.read_text(encoding='utf-8'))
                      if re.search(r'[\u4e00-\u9fff]', word))
    assert quoted
    assert sorted(word for word in quoted if not is_the_interfaces(word, texts | samples)) == []


def test_the_ribbon_table_is_the_ribbon():
    rows = table_rows('workspace.md', '功能区')
    product = ribbon()
    assert [group for group, _ in rows] == [title for title, _ in product]
    for (group, tools), (_, product_tools) in zip(rows, product):
        quoted = QUOTED.findall(tools)
        assert len(quoted) == len(product_tools), group
        for word, choices in zip(quoted, product_tools):
            assert word in choices, (group, word, choices)


def test_the_start_page_chapter_follows_its_panels():
    page = (QML / 'startup' / 'AutoStartupPage.qml').read_text(encoding='utf-8')
    panels = re.findall(r'\{ panel: "\w+", tag: "[^"]+", title: "([^"]+)"', page)
    sections = re.findall(r'^## (.+)$', prose('start-page.md'), re.MULTILINE)
    assert [section for section in sections if section in panels] == panels


def test_the_evaluation_table_is_the_panels_pages():
    panel = (QML / 'workspace' / 'results' / 'AutoEvaluationPanel.qml').read_text(encoding='utf-8')
    product = re.findall(r'\{ key: "\w+", label: "([^"]+)" \}', panel)
    assert [row[0].strip('“”') for row in table_rows('results.md', '评价数据')] == product
