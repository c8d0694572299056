#!/usr/bin/python3
"""Makes the web page's CJK font: the system font the desktop draws Chinese texts with, cut
down to exactly the characters the game's texts use. Those are the characters of every
string literal in the game's and the engine's sources (comments left out), of the page
host's own texts (web/host-texts.js) and of printable ASCII (numbers, paths, Latin words),
with the ellipsis that cuts long texts and the mark that replaces bad bytes. Run with
Debian's Python, whose fontTools (python3-fonttools) does the cutting.
usage: fontsubset.py SOURCE_DIR OUT.ttf [--font FILE] [--index N] [--chars CHARS.txt]"""
import argparse, json, os, subprocess, sys

SOURCE_ROOTS = ('game', 'engine', 'platform')
SOURCE_ENDINGS = ('.cpp', '.h')
ALWAYS = ''.join(chr(c) for c in range(0x20, 0x7f)) + '\u2026\ufffd'


def literals(text):
    """The contents of the C++ string literals in `text`, comments skipped."""
    out, i, n = [], 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith('//', i):
            i = text.find('\n', i)
            i = n if i < 0 else i
        elif text.startswith('/*', i):
            end = text.find('*/', i + 2)
            i = n if end < 0 else end + 2
        elif c == 'R' and text.startswith('"', i + 1) and not (i > 0 and (text[i - 1].isalnum() or text[i - 1] == '_')):
            open_paren = text.find('(', i + 2)
            delim = text[i + 2:open_paren]
            close = text.find(')' + delim + '"', open_paren)
            out.append(text[open_paren + 1:close])
            i = close + len(delim) + 2
        elif c == '"' or c == "'":
            j, body = i + 1, []
            while j < n and text[j] != c:
                if text[j] == '\\':
                    body.append(text[j:j + 2])
                    j += 2
                else:
                    body.append(text[j])
                    j += 1
            if c == '"':
                out.append(''.join(body))
            i = j + 1
        else:
            i += 1
    return out


def source_characters(root):
    chars = set()
    for top in SOURCE_ROOTS:
        for folder, _, names in os.walk(os.path.join(root, top)):
            for name in names:
                if name.endswith(SOURCE_ENDINGS):
                    with open(os.path.join(folder, name), encoding='utf-8') as f:
                        for literal in literals(f.read()):
                            chars.update(literal)
    return chars


def host_characters(root):
    """The page host's texts: the object literal in web/host-texts.js is plain JSON."""
    with open(os.path.join(root, 'web', 'host-texts.js'), encoding='utf-8') as f:
        text = f.read()
    texts = json.loads(text[text.index('{'):text.rindex('}') + 1])
    return set(''.join(texts.values()))


def desktop_cjk_font():
    """The face fontconfig gives a traditional Chinese text, as the desktop draws them."""
    found = subprocess.run(['fc-match', '-f', '%{file}\n%{index}', 'sans-serif:lang=zh-tw'],
                           check=True, capture_output=True, text=True).stdout.split('\n')
    return found[0], int(found[1] or 0)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('source')
    parser.add_argument('out')
    parser.add_argument('--font')
    parser.add_argument('--index', type=int, default=0)
    parser.add_argument('--chars', help='also write the characters kept to this file')
    args = parser.parse_args()
    font, index = (args.font, args.index) if args.font else desktop_cjk_font()
    chars = source_characters(args.source) | host_characters(args.source) | set(ALWAYS)
    # Layout, not glyphs: line breaks and other controls are never drawn.
    kept = ''.join(sorted(c for c in chars if ord(c) >= 0x20 and c != '\x7f'))
    os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
    text_file = args.out + '.chars'
    with open(text_file, 'w', encoding='utf-8') as f:
        f.write(kept)
    # Every name kept, so the font's licence travels inside it.
    subprocess.run([sys.executable, '-m', 'fontTools.subset', font, f'--font-number={index}',
                    f'--text-file={text_file}', f'--output-file={args.out}', '--name-IDs=*',
                    '--name-languages=*', '--no-hinting', '--desubroutinize',
                    '--drop-tables+=FFTM'], check=True)
    if args.chars:
        os.replace(text_file, args.chars)
    else:
        os.remove(text_file)
    print(f'fontsubset: {len(kept)} characters of {os.path.basename(font)} in {args.out} '
          f'({os.path.getsize(args.out)} bytes)')


if __name__ == '__main__':
    main()
