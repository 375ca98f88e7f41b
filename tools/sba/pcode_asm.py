#!/usr/bin/env python3
"""Assembles a scene-balance pcode source text into the binary pcode block
that the imaging library's pcode decoder reads (see README.md beside this
file for the source language).

Usage:
  pcode_asm.py SOURCE OUTPUT          write the block
  pcode_asm.py --check SOURCE BLOCK   exit 1 unless BLOCK is SOURCE assembled
  pcode_asm.py --list SOURCE          print the programs' words, one per line

Only the Python standard library is used.
"""

import struct
import sys

# ---- the block's fixed words ----

FIRST_TAG, END_OF_HEADER = 251, 250
VERSION_CODE, VERSION, END_OF_SECTION = 253, 9, 255
MARKER = (254, 9191, 254)
STOP_MARKER = (254, 9292, 254)
END_OF_PROGRAM = 255
REQUEST_WORDS, MODEL_TABLES = 22, 5
FEWEST_OUTPUTS, MOST_OUTPUTS = 31, 135
STACK_SLOTS = 398

# Tags with one setting value; 58 carries two.
SETTING_TAGS = set(range(16, 45)) | set(range(46, 58)) | {59}

# ---- loads ----

LOAD = 1
SOURCE_ITEM1, SOURCE_ITEM2, SOURCE_ITEM3 = 0, 1, 2
SOURCE_RESULT, SOURCE_IMMEDIATE, SOURCE_ZONE, SOURCE_FEATURE = 3, 4, 5, 6
STORE = 2

# Mnemonic: (opcode, values popped, values pushed). None: the count depends
# on the stack (counted operations, networks, skips); the stack check then
# leaves that program alone.
OPERATIONS = {
    "add": (3, 2, 1), "sub": (4, 2, 1), "mul": (5, 2, 1), "div": (6, 2, 1), "neg": (7, 1, 1),
    "tanh": (16, 1, 1),
    "sum": (27, None, 1), "mean": (28, None, 1), "max": (29, None, 1), "min": (30, None, 1),
    "selgt": (31, 4, 1), "sellt": (32, 4, 1), "seleq": (33, 4, 1), "selge": (34, 4, 1), "selle": (35, 4, 1),
    "selne": (36, 4, 1),
    "hfirst": (37, 1, 1), "hlast": (38, 1, 1), "hpct": (39, 2, 1), "hstrong": (40, 2, 1), "hcentroid": (41, 3, 1),
    "rgb2axes": (42, 3, 3), "axes2rgb": (43, 3, 3), "net": (44, None, None), "lut": (45, 2, 1),
    "hue": (46, 3, 1), "hypot": (47, 2, 1), "negabs": (48, 1, 1), "dup": (49, 1, 2), "swap": (50, 2, 2),
    "hbin": (51, 2, 1), "hvalue": (52, 2, 1), "hmean": (53, 1, 1), "skip": (54, 1, 0),
    "gt": (56, 2, 1), "lt": (57, 2, 1), "eq": (58, 2, 1), "ge": (59, 2, 1), "le": (60, 2, 1), "ne": (61, 2, 1),
    "and": (62, 2, 1), "or": (63, 2, 1), "not": (64, 1, 1), "hmode": (67, 1, 1), "band": (68, 2, 1),
    "bor": (69, 2, 1), "nop": (253, 0, 0),
}
BRANCH = 55

# ---- feature names: the frame statistics a program reads ----

SET_NAMES = {
    "all": 0, "ring.tl": 1, "ring.tr": 2, "ring.bl": 3, "ring.br": 4, "centre": 5,
    "band1": 6, "band2": 7, "band3": 8, "band4": 9, "column1": 10, "column2": 11, "column3": 12, "column4": 13,
    "textured": 14, "weighted": 15, "textured.centre": 16, "weighted.centre": 17,
}
CHANNELS = ["R", "G", "B", "N", "GM", "ILL"]
FIELDS = ["mean", "min", "max", "sum", "sumsq"]
FIRST_FEATURE_SLOT = 15


def _feature_names():
    names = {}
    for set_name, s in SET_NAMES.items():
        base = 34 * s
        for f, field in enumerate(FIELDS):
            for c, channel in enumerate(CHANNELS):
                names["%s.%s.%s" % (set_name, field, channel)] = base + 6 * f + c
        for k, extra in enumerate(["maxN.GM", "maxN.ILL", "minN.GM", "minN.ILL"]):
            names["%s.%s" % (set_name, extra)] = base + 30 + k
    slot = 627
    for name in ["textured.count", "textured.centre.count", "weight.sum", "weight.centre.sum"]:
        names[name] = slot - FIRST_FEATURE_SLOT
        slot += 1
    percentiles = ([("H8", p) for p in [1, 10, 15, 20, 25, 30, 35, 40, 45, 5, 50, 55, 60, 65, 70, 75, 80, 85, 90,
                                        95, 99]] +
                   [("H14", p) for p in [10, 50, 90, 95, 99]] + [("H13", 10), ("H13", 95), ("H0", 1), ("H0", 10)] +
                   [("H%d" % h, 10) for h in range(1, 6)] +
                   [("H0", p) for p in [15, 20, 25, 30, 35, 40, 45, 5, 50, 55, 60, 65, 70, 75, 80, 85, 90, 95]] +
                   [("H%d" % h, 95) for h in range(1, 6)] + [("H0", 99)] +
                   [("H%d" % h, p) for h in range(22, 26) for p in [80, 90, 95, 99]])
    assert len(percentiles) == 75
    for i, (h, p) in enumerate(percentiles):
        names["%s.p%d" % (h, p)] = 631 + i - FIRST_FEATURE_SLOT
    centres = ["H7", "H6", "H15", "H19", "H20", "H21", "H16", "H8", "H9", "H10", "H11", "H12", "H13", "H0",
               "H1", "H2", "H3", "H4", "H5"]
    for i, h in enumerate(centres):
        names[h + ".centre"] = 706 + i - FIRST_FEATURE_SLOT
    for i, h in enumerate(["H8", "H0", "H6", "H7", "H9", "H10", "H11", "H12", "H13"]):
        names[h + ".mode"] = 725 + i - FIRST_FEATURE_SLOT
    names["subject.N"] = 734 - FIRST_FEATURE_SLOT
    return names


FEATURES = _feature_names()
FEATURE_COUNT = 720


class AsmError(Exception):
    pass


def _triples(words, triple):
    return sum(1 for i in range(len(words) - 2) if tuple(words[i:i + 3]) == triple)


def _int(text, what, low=-32768, high=32767):
    try:
        value = int(text, 0)
    except ValueError:
        raise AsmError("%s: not an integer: %s" % (what, text))
    if not low <= value <= high:
        raise AsmError("%s: %d is outside %d..%d" % (what, value, low, high))
    return value


def _float_bits(text, what):
    try:
        value = float(text)
    except ValueError:
        raise AsmError("%s: not a number: %s" % (what, text))
    bits = struct.unpack("<I", struct.pack("<f", value))[0]
    return [bits >> 16, bits & 0xFFFF]


class Program:
    def __init__(self, name, output, declared, line):
        self.name, self.output, self.declared, self.line = name, output, declared, line
        self.words = []
        self.depth = 0          # values on the stack, None once unknown
        self.blocks = []        # open if/else: [state, depth]
        self.stores = 0
        self.markers = 0


class Assembler:
    def __init__(self):
        self.requests = [None] * MODEL_TABLES
        self.settings = {}      # tag -> list of values
        self.grid = None
        self.declarations = {1: [], 2: [], 3: [], 4: [], 5: [], 6: []}
        self.constants = {}
        self.programs = []
        self.program = None
        self.in_header = False

    # -- the lines --

    def line(self, text):
        words = text.split("#", 1)[0].split()
        if not words:
            return
        head, rest = words[0], words[1:]
        if self.program is not None:
            self.instruction(head, rest)
        elif self.in_header:
            self.header_line(head, rest)
        elif head == "header":
            self._count(rest, 0, "header")
            self.in_header = True
        elif head == "const":
            self._count(rest, 2, "const")
            if rest[0] in self.constants or rest[0] in FEATURES:
                raise AsmError("const %s: the name is taken" % rest[0])
            self.constants[rest[0]] = _int(rest[1], "const " + rest[0], -2**31, 2**31 - 1)
        elif head == "grid":
            self._count(rest, 4, "grid")
            self.grid = [_int(w, "grid") for w in rest]
        elif head == "zone":
            if not 2 <= len(rest) <= 22:
                raise AsmError("zone needs an index, a kind and at most 20 rectangle words")
            words16 = [_int(w, "zone") for w in rest]
            self.declarations[1].append(words16 + [0] * (22 - len(words16)))
        elif head == "histogram":
            self._count(rest, 4, "histogram")
            self.declarations[2].append([_int(w, "histogram") for w in rest])
        elif head == "table2d":
            self._count(rest, 8, "table2d")
            self.declarations[3].append([_int(w, "table2d") for w in rest])
        elif head == "network":
            self.declarations[4].append(self.network(rest))
        elif head == "lut":
            self._count(rest, 5, "lut")
            self.declarations[5].append([_int(w, "lut") for w in rest])
        elif head == "item":
            if len(rest) < 3:
                raise AsmError("item needs a zone, a channel, a kind and the kind's parameters")
            self.declarations[6].append([_int(w, "item") for w in rest])
        elif head == "program":
            self.open_program(rest)
        else:
            raise AsmError("unknown statement: %s" % head)

    @staticmethod
    def _count(rest, n, what):
        if len(rest) != n:
            raise AsmError("%s takes %d values, not %d" % (what, n, len(rest)))

    def header_line(self, head, rest):
        if head == "end":
            self._count(rest, 0, "end")
            self.in_header = False
        elif head == "request":
            if len(rest) == REQUEST_WORDS:
                tables = range(MODEL_TABLES)
            elif len(rest) == REQUEST_WORDS + 1:
                tables = [_int(rest[0], "request table", 0, MODEL_TABLES - 1)]
                rest = rest[1:]
            else:
                raise AsmError("request takes 22 words, optionally after a table number 0..4")
            words16 = [_int(w, "request word", 0, 0xFFFF) for w in rest]
            for t in tables:
                if self.requests[t] is not None:
                    raise AsmError("request of model table %d given twice" % t)
                self.requests[t] = words16
        elif head == "setting":
            if not rest:
                raise AsmError("setting needs a tag")
            tag = _int(rest[0], "setting tag", 0, 255)
            if tag == 58:
                self._count(rest[1:], 2, "setting 58")
            elif tag in SETTING_TAGS:
                self._count(rest[1:], 1, "setting %d" % tag)
            else:
                raise AsmError("setting %d: no such tag (16..44, 46..59)" % tag)
            if tag in self.settings:
                raise AsmError("setting %d given twice" % tag)
            self.settings[tag] = [_int(w, "setting %d" % tag) for w in rest[1:]]
        else:
            raise AsmError("unknown header statement: %s" % head)

    def network(self, rest):
        if len(rest) < 2:
            raise AsmError("network needs an index and its values")
        index = _int(rest[0], "network")
        values = rest[1:]
        try:
            numbers = [float(v) for v in values]
        except ValueError:
            raise AsmError("network %d: every value must be a number" % index)
        layers = int(numbers[0]) if numbers else 0
        if layers < 2 or len(numbers) < 1 + layers + 1:
            raise AsmError("network %d: needs at least two layer sizes" % index)
        sizes = [int(v) for v in numbers[1:1 + layers]]
        weights = int(numbers[1 + layers])
        expected = sum((sizes[i] + 1) * sizes[i + 1] for i in range(layers - 1))
        if weights != expected:
            raise AsmError("network %d: %d weights given as the count, the sizes need %d" % (index, weights, expected))
        if len(numbers) != 2 + layers + weights + 2 * (sizes[0] + sizes[-1]):
            raise AsmError("network %d: %d values, the sizes need %d" %
                           (index, len(numbers), 2 + layers + weights + 2 * (sizes[0] + sizes[-1])))
        words16 = [index, len(numbers)]
        for v in values:
            words16 += _float_bits(v, "network %d" % index)
        return words16

    # -- programs --

    def open_program(self, rest):
        if not rest or len(rest) not in (1, 2, 3) or (len(rest) > 1 and rest[1] != "output"):
            raise AsmError("program takes a name, then optionally 'output' and the output's number")
        name = rest[0]
        if any(p.name == name for p in self.programs) or name in self.constants:
            raise AsmError("program %s given twice" % name)
        declared = _int(rest[2], "output number", 0, MOST_OUTPUTS - 1) if len(rest) == 3 else None
        self.program = Program(name, len(rest) > 1, declared, self.current)
        self.programs.append(self.program)

    def emit(self, words, pops=0, pushes=0):
        p = self.program
        p.markers += _triples(words, MARKER)
        if p.depth is not None:
            if pops is None or pushes is None:
                p.depth = None
            else:
                if p.depth < pops:
                    raise AsmError("%s pops more values than the program has pushed" % self.mnemonic)
                p.depth += pushes - pops
                if p.depth > STACK_SLOTS:
                    raise AsmError("the program holds more than %d values" % STACK_SLOTS)
        p.words += words

    def value(self, text):
        if text in self.constants:
            return self.constants[text]
        return _int(text, "push", -2**31, 2**31 - 1)

    def program_index(self, text):
        for i, p in enumerate(self.programs):
            if p.name == text:
                return i
        return None

    def instruction(self, head, rest):
        self.mnemonic = head
        p = self.program
        if head == "end":
            self._count(rest, 0, "end")
            if p.blocks:
                raise AsmError("program %s ends inside an if" % p.name)
            p.words.append(END_OF_PROGRAM)
            self.program = None
        elif head == "push":
            self._count(rest, 1, "push")
            v = self.value(rest[0]) & 0xFFFFFFFF
            self.emit([LOAD, SOURCE_IMMEDIATE, v >> 16, v & 0xFFFF], 0, 1)
        elif head == "feature":
            self._count(rest, 1, "feature")
            f = FEATURES.get(rest[0])
            if f is None:
                f = _int(rest[0], "feature (a name or a number)", 0, FEATURE_COUNT - 1)
            self.emit([LOAD, SOURCE_FEATURE, f], 0, 1)
        elif head in ("result", "store"):
            self._count(rest, 1, head)
            index = self.program_index(rest[0])
            if index is None:
                if head == "result":
                    raise AsmError("result %s: no program of that name before this line" % rest[0])
                self.pending_stores.append((rest[0], len(p.words) + 1, p, self.current))
                index = 0
            if head == "result":
                self.emit([LOAD, SOURCE_RESULT, index], 0, 1)
            else:
                self.emit([STORE, index], 1, 0)
                p.stores += 1
        elif head in ("item1", "item2", "item3", "zonevalue"):
            self._count(rest, 1, head)
            source = {"item1": SOURCE_ITEM1, "item2": SOURCE_ITEM2, "item3": SOURCE_ITEM3,
                      "zonevalue": SOURCE_ZONE}[head]
            self.emit([LOAD, source, _int(rest[0], head)], 0, 1)
        elif head == "mark":
            self._count(rest, 0, "mark")
            self.emit(list(MARKER))
        elif head == "if":
            # cond; branch; M1; then-code; push 1; skip; M2; else-code; push 0; skip; M3
            self._count(rest, 0, "if")
            self.emit([BRANCH] + list(MARKER), 1, 0)
            p.blocks.append(["then", p.depth])
        elif head == "else":
            self._count(rest, 0, "else")
            if not p.blocks or p.blocks[-1][0] != "then":
                raise AsmError("else without if")
            depth_at_if = p.blocks[-1][1]
            self.emit([LOAD, SOURCE_IMMEDIATE, 0, 1], 0, 1)
            self.emit([OPERATIONS["skip"][0]] + list(MARKER), 1, 0)
            p.blocks[-1] = ["else", p.depth]
            p.depth = depth_at_if
        elif head == "endif":
            self._count(rest, 0, "endif")
            if not p.blocks:
                raise AsmError("endif without if")
            state, depth = p.blocks.pop()
            if state == "then":
                # No else: the else part is empty.
                self.emit([LOAD, SOURCE_IMMEDIATE, 0, 1], 0, 1)
                self.emit([OPERATIONS["skip"][0]] + list(MARKER), 1, 0)
                depth_then = p.depth
                depth_else = depth
            else:
                depth_then = depth
                depth_else = p.depth
            self.emit([LOAD, SOURCE_IMMEDIATE, 0, 0], 0, 1)
            self.emit([OPERATIONS["skip"][0]] + list(MARKER), 1, 0)
            if depth_then is not None and depth_else is not None and depth_then != depth_else:
                raise AsmError("the two branches leave %d and %d values" % (depth_then, depth_else))
        elif head in OPERATIONS:
            self._count(rest, 0, head)
            opcode, pops, pushes = OPERATIONS[head]
            self.emit([opcode], pops, pushes)
        else:
            raise AsmError("unknown instruction: %s" % head)

    # -- the whole text --

    def assemble(self, text, name="<source>"):
        self.pending_stores = []
        for number, line in enumerate(text.splitlines(), 1):
            self.current = number
            try:
                self.line(line)
            except AsmError as error:
                raise AsmError("%s:%d: %s" % (name, number, error))
        if self.in_header:
            raise AsmError("%s: the header has no end" % name)
        if self.program is not None:
            raise AsmError("%s:%d: program %s has no end" % (name, self.program.line, self.program.name))
        for target, at, program, number in self.pending_stores:
            index = self.program_index(target)
            if index is None:
                raise AsmError("%s:%d: store %s: no program of that name" % (name, number, target))
            program.words[at] = index
        ordinal = 0
        for p in self.programs:
            if p.output:
                if p.declared is not None and p.declared != ordinal:
                    raise AsmError("%s:%d: program %s is output %d, not %d" % (name, p.line, p.name, ordinal,
                                                                              p.declared))
                ordinal += 1
            if p.depth not in (0, None):
                raise AsmError("%s:%d: program %s leaves %d values on the stack" % (name, p.line, p.name, p.depth))
            if p.stores == 0:
                raise AsmError("%s:%d: program %s stores no result" % (name, p.line, p.name))
            if _triples(p.words, MARKER) != p.markers or _triples(p.words, STOP_MARKER) != 0:
                # A skip would stop inside an operand.
                raise AsmError("%s:%d: program %s: operands form a marker; change a pushed value" %
                               (name, p.line, p.name))
        if not FEWEST_OUTPUTS <= ordinal <= MOST_OUTPUTS:
            raise AsmError("%s: %d output programs; the exposure record takes %d to %d" %
                           (name, ordinal, FEWEST_OUTPUTS, MOST_OUTPUTS))
        return self.block()

    def block(self):
        words = [FIRST_TAG, 0]
        for t in range(MODEL_TABLES):
            if self.requests[t] is not None:
                words += [11 + t, REQUEST_WORDS] + self.requests[t]
        for tag in sorted(self.settings):
            values = self.settings[tag]
            if tag == 58:
                words += [58, 1, values[0], 58, 1, values[1]]
            else:
                words += [tag, 1, values[0]]
        words += [END_OF_HEADER, 0]
        if self.grid is not None:
            words += [0] + self.grid
        for code in (1, 2, 3, 4, 5, 6):
            entries = self.declarations[code]
            if entries:
                words += [code, len(entries)]
                for entry in entries:
                    words += entry
        words += [VERSION_CODE, VERSION]
        words += [7, len(self.programs)]
        for i, p in enumerate(self.programs):
            words += [i, 1 if p.output else 0, len(p.words)] + p.words
        words += [END_OF_SECTION]
        return struct.pack("<%dH" % len(words), *[w & 0xFFFF for w in words])

    def listing(self):
        lines = []
        ordinal = 0
        for i, p in enumerate(self.programs):
            tag = "output %d" % ordinal if p.output else "no output"
            ordinal += 1 if p.output else 0
            lines.append("program %d %s (%s): %s" % (i, p.name, tag, " ".join(str(w) for w in p.words)))
        return "\n".join(lines)


def assemble_file(path):
    with open(path, encoding="utf-8") as source:
        text = source.read()
    assembler = Assembler()
    return assembler, assembler.assemble(text, path)


def main(argv):
    try:
        if len(argv) == 3 and argv[0] == "--check":
            _, block = assemble_file(argv[1])
            with open(argv[2], "rb") as f:
                if f.read() != block:
                    print("%s is not %s assembled; run %s %s %s" % (argv[2], argv[1], sys.argv[0], argv[1], argv[2]),
                          file=sys.stderr)
                    return 1
            return 0
        if len(argv) == 2 and argv[0] == "--list":
            assembler, _ = assemble_file(argv[1])
            print(assembler.listing())
            return 0
        if len(argv) == 2 and not argv[0].startswith("--"):
            _, block = assemble_file(argv[0])
            with open(argv[1], "wb") as f:
                f.write(block)
            return 0
    except (AsmError, OSError) as error:
        print(error, file=sys.stderr)
        return 1
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
