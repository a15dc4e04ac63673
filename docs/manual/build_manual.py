#!/usr/bin/python3
"""Turns a manual's Markdown pages into HTML pages.

Usage: build_manual.py --source DIR --output DIR --title TITLE --root DIR
                       [--images DIR] [--language en|zh-CN]

Every page of the source folder becomes a page of the output folder, in the
template below with the stylesheet beside it, a table of contents of its own
and a side bar of all pages in the order index.md links them. Links to .md
pages become links to their .html pages. A line holding only
{{include path}} is replaced by the file at that path under --root, as a
code block, so that the manual shows the file as it stands. The pictures of
--images are copied to images/. Anything wrong (a page index.md does not
link, a link or an include that leads nowhere) fails the build.
"""

import argparse
import html
import pathlib
import re
import shutil
import sys
import xml.etree.ElementTree as etree

import markdown
from markdown.extensions import Extension
from markdown.treeprocessors import Treeprocessor

HERE = pathlib.Path(__file__).resolve().parent
INCLUDE = re.compile(r'^\{\{include ([^}]+)\}\}\s*$', re.MULTILINE)
LANGUAGES = {'.py': 'python', '.cpp': 'cpp', '.h': 'cpp', '.sh': 'bash', '.json': 'json'}
# The heading of a page's own table of contents, in the manual's language.
TOC_HEADINGS = {'en': 'On this page', 'zh-CN': '本页内容'}


class ManualError(Exception):
    pass


def is_local(target):
    return target and not re.match(r'^[a-zA-Z][a-zA-Z0-9+.-]*:', target) and not target.startswith('#')


class LocalLinks(Treeprocessor):
    """Points links to .md pages at their .html pages and notes every local
    target, to be checked once all pages are known."""

    def __init__(self, md, targets):
        super().__init__(md)
        self.targets = targets

    def run(self, root):
        for element in root.iter():
            attribute = {'a': 'href', 'img': 'src'}.get(element.tag)
            target = element.get(attribute) if attribute else None
            if not is_local(target):
                continue
            path, _, fragment = target.partition('#')
            if path.endswith('.md'):
                path = path[:-3] + '.html'
                element.set(attribute, path + ('#' + fragment if fragment else ''))
            self.targets.append(path)


class LocalLinksExtension(Extension):
    def __init__(self, targets):
        super().__init__()
        self.targets = targets

    def extendMarkdown(self, md):
        md.treeprocessors.register(LocalLinks(md, self.targets), 'trova_local_links', 5)


def with_includes(text, root, page):
    def replace(match):
        name = match.group(1).strip()
        path = (root / name).resolve()
        if root not in path.parents or not path.is_file():
            raise ManualError('{}: the included file {} is not in the source tree'.format(page, name))
        body = path.read_text(encoding='utf-8').rstrip('\n')
        fence = '~' * max(4, max((len(run) for run in re.findall(r'~+', body)), default=0) + 1)
        return '{}{}\n{}\n{}'.format(fence, LANGUAGES.get(path.suffix, ''), body, fence)
    return INCLUDE.sub(replace, text)


def convert(text, targets):
    converter = markdown.Markdown(extensions=[
        'tables', 'fenced_code', 'sane_lists', 'attr_list', 'toc', LocalLinksExtension(targets)],
        extension_configs={'toc': {'toc_depth': '2-3', 'permalink': False}})
    return converter.convert(text), converter.toc


def page_title(text, page):
    heading = re.search(r'^# (.+)$', text, re.MULTILINE)
    if not heading:
        raise ManualError('{}: the page has no title (a level-1 heading)'.format(page))
    return heading.group(1).strip()


def linked_pages(index_text):
    """The pages index.md links, in its order, each once."""
    order = []
    for target in re.findall(r'\]\(([^)#\s]+\.md)(?:#[^)]*)?\)', index_text):
        if target not in order:
            order.append(target)
    return order


def side_bar(order, titles, current):
    items = []
    for name in ['index.md'] + order:
        link = name[:-3] + '.html'
        mark = ' class="current"' if name == current else ''
        items.append('<li><a href="{}"{}>{}</a></li>'.format(link, mark, html.escape(titles[name])))
    return '<ul>\n{}\n</ul>'.format('\n'.join(items))


def build(source, output, title, root, images, language='en'):
    pages = sorted(path.name for path in source.glob('*.md'))
    if 'index.md' not in pages:
        raise ManualError('{}: the manual has no index.md'.format(source))
    texts = {name: with_includes((source / name).read_text(encoding='utf-8'), root, name) for name in pages}
    order = linked_pages(texts['index.md'])
    unknown = [name for name in order if name not in pages]
    orphans = [name for name in pages if name != 'index.md' and name not in order]
    if unknown or orphans:
        raise ManualError('index.md links {} and leaves out {}'.format(unknown or 'nothing unknown',
                                                                         orphans or 'no page'))
    converted, titles, targets = {}, {}, {}
    for name in pages:
        targets[name] = []
        converted[name] = convert(texts[name], targets[name])
        titles[name] = page_title(texts[name], name)

    if output.exists():
        shutil.rmtree(output)
    output.mkdir(parents=True)
    shutil.copy(HERE / 'manual.css', output / 'manual.css')
    if images:
        shutil.copytree(images, output / 'images')
    template = (HERE / 'template.html').read_text(encoding='utf-8')
    for name in pages:
        body, toc = converted[name]
        toc = '<nav class="toc">\n<p>{}</p>\n{}</nav>\n'.format(TOC_HEADINGS[language], toc) if '<li>' in toc else ''
        page = template.format(language=language, manual=html.escape(title), title=html.escape(titles[name]),
                               pages=side_bar(order, titles, name), toc=toc, body=body)
        (output / (name[:-3] + '.html')).write_text(page, encoding='utf-8')
    for name, found in targets.items():
        missing = sorted({target for target in found if not (output / target).exists()})
        if missing:
            raise ManualError('{}: links to what is not there: {}'.format(name, ', '.join(missing)))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    parser.add_argument('--source', required=True, type=pathlib.Path)
    parser.add_argument('--output', required=True, type=pathlib.Path)
    parser.add_argument('--title', required=True)
    parser.add_argument('--root', required=True, type=pathlib.Path)
    parser.add_argument('--images', type=pathlib.Path)
    parser.add_argument('--language', choices=sorted(TOC_HEADINGS), default='en')
    arguments = parser.parse_args()
    try:
        build(arguments.source.resolve(), arguments.output.resolve(), arguments.title, arguments.root.resolve(),
              arguments.images.resolve() if arguments.images else None, arguments.language)
    except (ManualError, OSError) as error:
        sys.exit('build_manual.py: {}'.format(error))


if __name__ == '__main__':
    main()
