#!/usr/bin/env python3
"""Writes the converter page as one self-contained HTML file.

    build_page.py PAGE_TEMPLATE WORKER_JS MODULE_JS OUTPUT_HTML [LICENCE...]

The worker's script is the emscripten module (with its WebAssembly inside,
as base64) followed by worker.js.  It goes into the page as a JavaScript
string, from which the page starts the worker through a Blob URL: the page
then needs no second file and makes no request.  The licence texts of the
libraries compiled into the module go into the page's footer.
"""
import html
import json
import sys

MARK = '"@WORKER_SOURCE@"'
LICENCES = '@LICENCES@'


def main():
    template_name, worker_name, module_name, output_name = sys.argv[1:5]
    licences = []
    for name in sys.argv[5:]:
        with open(name, encoding='utf-8') as f:
            licences.append(html.escape(f.read()))
    with open(template_name, encoding='utf-8') as f:
        page = f.read()
    with open(module_name, encoding='utf-8') as f:
        module = f.read()
    with open(worker_name, encoding='utf-8') as f:
        worker = f.read()
    if page.count(MARK) != 1:
        sys.exit(f'{template_name}: expected the mark {MARK} exactly once')
    # As a string literal with every "<" escaped, the script cannot end the
    # page's <script> element early.
    literal = json.dumps(module + '\n' + worker).replace('<', '\\u003c')
    page = page.replace(MARK, literal)
    if page.count(LICENCES) != 1:
        sys.exit(f'{template_name}: expected the mark {LICENCES} exactly once')
    page = page.replace(LICENCES, '\n'.join(licences))
    with open(output_name, 'w', encoding='utf-8') as f:
        f.write(page)


if __name__ == '__main__':
    main()
