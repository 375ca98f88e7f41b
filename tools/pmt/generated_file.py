"""Writing a generated source file, or checking that it is up to date."""

import sys


def write_or_check(tool, out, text):
    """With --check on the command line, exit with an error when `out` is
    not `text`, and answer False; otherwise write `text` to `out` and answer
    True."""
    if "--check" in sys.argv[1:]:
        with open(out, encoding="utf-8") as f:
            if f.read() != text:
                sys.exit("%s: %s is not the CSV's table" % (tool, out))
        return False
    with open(out, "w", encoding="utf-8") as f:
        f.write(text)
    return True
