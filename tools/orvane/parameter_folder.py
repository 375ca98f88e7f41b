"""Writes a generated parameter folder of the colour engine, or checks that
the folder holds exactly what its generator writes (the tests run the check,
so a hand edit of a generated file is caught)."""

import os


def commented_text(header, sections):
    """A parameter file of "key = value" lines: the `header` comment lines,
    then each section as a block, blocks apart by an empty line. A section
    is comment lines followed by (key, value as written) pairs, then again
    comment lines and pairs where it holds more."""
    blocks = ["\n".join("# " + line for line in header)]
    for section in sections:
        lines = []
        for comments, pairs in zip(section[0::2], section[1::2]):
            lines += ["# " + line for line in comments] + ["%s = %s" % pair for pair in pairs]
        blocks.append("\n".join(lines))
    return "\n\n".join(blocks) + "\n"


def write_or_check(argv, doc, word, files, installed=()):
    """The command of a generator: `argv` is <parameter root> [--check],
    `word` the folder under the root, `files` the names and texts it writes.
    With --check a file ending in one of `installed` that the generator does
    not write differs as well: the engine would install it all the same.
    Returns the exit status."""
    if len(argv) < 2:
        print(doc)
        return 2
    folder = os.path.join(argv[1], word)
    check = "--check" in argv[2:]
    differing = []
    for name, text in sorted(files.items()):
        path = os.path.join(folder, name)
        if check:
            try:
                with open(path, newline="") as f:
                    if f.read() != text:
                        differing.append(name)
            except OSError:
                differing.append(name)
        else:
            os.makedirs(folder, exist_ok=True)
            with open(path, "w", newline="") as f:
                f.write(text)
    if check and installed and os.path.isdir(folder):
        differing += sorted(n for n in os.listdir(folder) if n.endswith(tuple(installed)) and n not in files)
    if differing:
        print("differs from the generator: " + ", ".join(differing))
        return 1
    return 0
