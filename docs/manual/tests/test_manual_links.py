"""The manuals in the runtime folder, read from their index.html as a
browser would: every page they link, every picture they show and every
anchor they point at is there, and the developer manual shows the examples
as they stand in examples/."""

import os
import pathlib
from html.parser import HTMLParser
from urllib.parse import unquote, urlsplit

import pytest

BIN = pathlib.Path(os.environ['TROVA_BIN_DIR'])
EXAMPLES = pathlib.Path(os.environ['TROVA_EXAMPLES_DIR'])
PNG_SIGNATURE = b'\x89PNG\r\n\x1a\n'


class Page(HTMLParser):
    def __init__(self, path):
        super().__init__()
        self.links, self.pictures, self.ids, self.text = [], [], set(), []
        self.feed(path.read_text(encoding='utf-8'))

    def handle_starttag(self, tag, attributes):
        attributes = dict(attributes)
        if 'id' in attributes:
            self.ids.add(attributes['id'])
        if tag == 'a' and attributes.get('href'):
            self.links.append(attributes['href'])
        if tag in ('img', 'link', 'script') and (attributes.get('src') or attributes.get('href')):
            self.pictures.append(attributes.get('src') or attributes.get('href'))

    def handle_data(self, data):
        self.text.append(data)


def local(target):
    parts = urlsplit(target)
    return None if parts.scheme or parts.netloc else parts


def crawl(folder):
    """The pages reached from index.html, by path, and what was wrong."""
    pages, problems, queue = {}, [], [folder / 'index.html']
    while queue:
        path = queue.pop()
        if path in pages:
            continue
        if not path.is_file():
            problems.append('missing page {}'.format(path.relative_to(folder)))
            continue
        pages[path] = Page(path)
        for target in pages[path].links:
            parts = local(target)
            if parts and parts.path:
                queue.append((path.parent / unquote(parts.path)).resolve())
    for path, page in pages.items():
        for target in page.links + page.pictures:
            parts = local(target)
            if not parts:
                continue
            resolved = (path.parent / unquote(parts.path)).resolve() if parts.path else path
            if folder not in resolved.parents:
                problems.append('{} leads out of the manual: {}'.format(path.name, target))
            elif not resolved.is_file():
                problems.append('{} links to what is not there: {}'.format(path.name, target))
            elif parts.fragment and resolved in pages and parts.fragment not in pages[resolved].ids:
                problems.append('{} points at no anchor: {}'.format(path.name, target))
            elif resolved.suffix == '.png' and not resolved.read_bytes().startswith(PNG_SIGNATURE):
                problems.append('{} shows no picture: {}'.format(path.name, target))
    return pages, problems


@pytest.mark.parametrize('manual', ['UserManual', 'DeveloperManual'])
def test_every_local_link_and_picture_resolves(manual):
    folder = (BIN / manual).resolve()
    pages, problems = crawl(folder)
    assert problems == []
    # Every page the build wrote is reachable from the index.
    assert set(pages) == set(folder.glob('*.html'))
    assert len(pages) > 3


def test_the_user_manual_shows_the_screenshots():
    pages, _ = crawl((BIN / 'UserManual').resolve())
    shown = {picture for page in pages.values() for picture in page.pictures if picture.startswith('images/')}
    assert shown == {'images/' + path.name for path in (BIN / 'UserManual' / 'images').glob('*.png')}


@pytest.mark.parametrize('example', ['host_run.py', 'plugin_colours.py', 'speed_cap.py', 'net_build.py'])
def test_the_developer_manual_shows_the_examples_as_they_stand(example):
    pages, _ = crawl((BIN / 'DeveloperManual').resolve())
    shown = '\n'.join(''.join(page.text) for page in pages.values())
    assert (EXAMPLES / example).read_text(encoding='utf-8').rstrip('\n') in shown
