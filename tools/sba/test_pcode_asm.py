"""Tests of the pcode assembler: the block's layout, names, macros and
checks, and that the shipped pcode is its source assembled.

Run: python3 -B -m unittest test_pcode_asm (in this folder; ctest does).
"""

import os
import struct
import subprocess
import sys
import tempfile
import unittest

import pcode_asm

HERE = os.path.dirname(os.path.abspath(__file__))
SHIPPED = os.path.join(HERE, "..", "..", "assets", "korvel", "oem", "orvane", "sba", "Pcode")


def outputs(n, first=0, numbered=True):
    """n output programs, each storing its own number."""
    return "".join("program p%d output%s\n  push %d\n  store p%d\nend\n" % (i, " %d" % i if numbered else "", i, i)
                   for i in range(first, first + n))


def words_of(block):
    return list(struct.unpack("<%dh" % (len(block) // 2), block))


def assemble(text):
    return words_of(pcode_asm.Assembler().assemble(text, "t.pcs"))


def error_of(text):
    try:
        pcode_asm.Assembler().assemble(text, "t.pcs")
    except pcode_asm.AsmError as error:
        return str(error)
    return None


class Layout(unittest.TestCase):
    def test_header_settings_and_section(self):
        request = " ".join(str(i) for i in range(22))
        text = ("header\n  request 2 %s\n  setting 16 60\n  setting 58 7 -8\nend\n"
                "grid 24 36 0 0\nhistogram 0 10 -100 20\n" % request) + outputs(31)
        w = assemble(text)
        self.assertEqual(w[:4], [251, 0, 13, 22])
        self.assertEqual(w[4:26], list(range(22)))
        self.assertEqual(w[26:38], [16, 1, 60, 58, 1, 7, 58, 1, -8, 250, 0, 0])
        # grid, histograms, version, programs
        self.assertEqual(w[38:49], [24, 36, 0, 0, 2, 1, 0, 10, -100, 20, 253])
        self.assertEqual(w[49:52], [9, 7, 31])
        # program 0: index, output flag, length, push 0, store 0, end
        self.assertEqual(w[52:62], [0, 1, 7, 1, 4, 0, 0, 2, 0, 255])
        self.assertEqual(w[-1], 255)

    def test_pushes_are_two_words_high_first(self):
        w = assemble(outputs(30) + "program big output 30\n  push -5\n  push 70000\n  add\n  store big\nend\n")
        program = w[w.index(30, len(w) - 20):]
        self.assertEqual(program[:3], [30, 1, 12])
        self.assertEqual(program[3:11], [1, 4, -1, -5, 1, 4, 1, 70000 - 65536])

    def test_feature_names(self):
        cases = {"all.mean.R": 0, "all.mean.N": 3, "all.min.N": 9, "all.max.N": 15, "centre.mean.N": 173,
                 "textured.mean.R": 476, "all.minN.ILL": 33, "textured.count": 612, "weight.centre.sum": 615,
                 "H8.p1": 616, "H8.p50": 626, "H8.p99": 636, "H14.p10": 637, "H0.p99": 674, "H25.p99": 690,
                 "H7.centre": 691, "H5.centre": 709, "H8.mode": 710, "H13.mode": 718, "subject.N": 719}
        for name, index in cases.items():
            self.assertEqual(pcode_asm.FEATURES[name], index, name)

    def test_results_and_stores_by_name_and_forward(self):
        text = ("program first\n  push 4\n  store later\nend\n" + outputs(31) +
                "program later\n  result first\n  store later\nend\n")
        w = assemble(text)
        # program 0 stores into program 32 (the last); program 32 loads program 0.
        self.assertEqual(w[w.index(7) + 2:w.index(7) + 12], [0, 0, 7, 1, 4, 0, 4, 2, 32, 255])
        self.assertEqual(w[-10:], [32, 0, 6, 1, 3, 0, 2, 32, 255, 255])

    def test_if_else_layout(self):
        w = assemble(outputs(30) + "program c output 30\n  push 1\n  if\n  push 7\n  else\n  push 8\n  endif\n"
                     "  store c\nend\n")
        body = w[w.index(30, len(w) - 60) + 3:-1]
        mark = [254, 9191, 254]
        self.assertEqual(body, [1, 4, 0, 1, 55] + mark + [1, 4, 0, 7, 1, 4, 0, 1, 54] + mark +
                         [1, 4, 0, 8, 1, 4, 0, 0, 54] + mark + [2, 30, 255])


class Checks(unittest.TestCase):
    def test_refused_sources(self):
        cases = [
            (outputs(30), "30 output programs; the exposure record takes 31 to 135"),
            (outputs(136, numbered=False), "136 output programs"),
            (outputs(31) + "program x\n  add\n  store x\nend\n", "add pops more values"),
            (outputs(31) + "program x\n  push 1\n  push 2\n  store x\nend\n", "leaves 1 values on the stack"),
            (outputs(31) + "program x\n  nop\nend\n", "stores no result"),
            (outputs(31) + "program x\n  frob\nend\n", "unknown instruction: frob"),
            (outputs(31) + "program x\n  push 1\n  store y\nend\n", "store y: no program of that name"),
            (outputs(31) + "program x\n  result y\n  store x\nend\n", "result y: no program of that name"),
            (outputs(31) + "program x\n  feature all.mean.Q\n  store x\nend\n", "feature (a name or a number)"),
            (outputs(31) + "program x\n  feature 720\n  store x\nend\n", "720 is outside 0..719"),
            (outputs(31) + "program p3\n  push 1\n  store p3\nend\n", "program p3 given twice"),
            (outputs(2) + "program q output 5\n  push 1\n  store q\nend\n" + outputs(29, 3), "is output 2, not 5"),
            (outputs(31) + "program x\n  push 1\n  if\n  push 2\n  store x\nend\n", "ends inside an if"),
            (outputs(31) + "program x\n  push 1\n  if\n  push 2\n  endif\n  store x\nend\n",
             "the two branches leave 1 and 0 values"),
            (outputs(31) + "program x\n  push 16655335\n  mark\n  store x\nend\n", "operands form a marker"),
            ("header\n  setting 45 1\nend\n" + outputs(31), "setting 45: no such tag"),
            ("header\n  setting 17 1\n  setting 17 2\nend\n" + outputs(31), "setting 17 given twice"),
            ("header\n  request 1 2 3\nend\n" + outputs(31), "request takes 22 words"),
            ("header\n" + outputs(31), "unknown header statement: program"),
            ("header\n", "the header has no end"),
            (outputs(31) + "program x\n  push 1\n  store x\n", "program x has no end"),
            ("network 0 2 2 1 2 1 1 1 1 1 1 1 1\n" + outputs(31), "2 weights given as the count, the sizes need 3"),
            ("zone 0\n" + outputs(31), "zone needs an index, a kind"),
            (outputs(31) + "program x\n  push 1\n  store x\nend\nwobble 1\n", "unknown statement: wobble"),
        ]
        for text, message in cases:
            error = error_of(text)
            self.assertIsNotNone(error, message)
            self.assertIn(message, error)
            self.assertTrue(error.startswith("t.pcs"), error)

    def test_network_values_are_single_precision_bits(self):
        text = "network 3 2 1 1 2 0.5 -1 1 0 1 0\n" + outputs(31)
        w = assemble(text)
        at = w.index(4, w.index(250))
        self.assertEqual(w[at:at + 4], [4, 1, 3, 10])
        self.assertEqual(w[at + 4:at + 6], [0x4000, 0])       # 2.0
        self.assertEqual(w[at + 12:at + 14], [0x3F00, 0])     # 0.5
        self.assertEqual(w[at + 14:at + 16], [-16512, 0])     # -1.0 (0xBF80)


class Files(unittest.TestCase):
    def run_tool(self, *args):
        return subprocess.run([sys.executable, "-B", os.path.join(HERE, "pcode_asm.py")] + list(args),
                              capture_output=True, text=True)

    def test_the_shipped_pcode_is_its_source_assembled(self):
        source = os.path.join(SHIPPED, "CN-default.pcs")
        block = os.path.join(SHIPPED, "pcode-CN-default.pcd")
        result = self.run_tool("--check", source, block)
        self.assertEqual(result.returncode, 0, result.stderr)

    def test_the_older_builds_pcode_is_its_source_assembled(self):
        older = os.path.join(HERE, "..", "..", "assets", "korvel", "oem", "quorix24")
        result = self.run_tool("--check", os.path.join(older, "pcode-dls_1.7.pcs"),
                               os.path.join(SHIPPED, "pcode-dls_1.7"))
        self.assertEqual(result.returncode, 0, result.stderr)

    def test_writes_checks_and_reports(self):
        with tempfile.TemporaryDirectory() as folder:
            source = os.path.join(folder, "p.pcs")
            block = os.path.join(folder, "p.pcd")
            with open(source, "w") as f:
                f.write(outputs(31))
            self.assertEqual(self.run_tool(source, block).returncode, 0)
            self.assertEqual(self.run_tool("--check", source, block).returncode, 0)
            with open(block, "ab") as f:
                f.write(b"\0\0")
            stale = self.run_tool("--check", source, block)
            self.assertEqual(stale.returncode, 1)
            self.assertIn("is not", stale.stderr)
            with open(source, "a") as f:
                f.write("program x\n")
            broken = self.run_tool(source, block)
            self.assertEqual(broken.returncode, 1)
            self.assertIn("program x has no end", broken.stderr)
            self.assertEqual(self.run_tool().returncode, 2)


if __name__ == "__main__":
    unittest.main()
