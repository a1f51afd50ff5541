#!/usr/bin/env python3
"""Random programs run with the decode cache and through the token
interpreter alone must behave the same.

Usage: decode_cache_diff_test.py BUILD [--seed N] [--count N] [--seconds S]
                                       [--keep DIR] [--mask-positions]

Each program is made from its own seed (the base seed plus its number), so a
failure is reproduced with `--seed SEED --count 1`, which the failure message
spells out. The programs use every numeric kind, fixed and plain strings,
arrays, records, counted and conditional loops, loops of arithmetic and counter-subscripted elements, user functions with
parameters and locals, recursive functions made of tests and results alone, the scratch registers, and now and then a statement
that stops the program with a run-time error (undeclared variables read and
stored, division by zero, overflow, elements outside their arrays). Standard
output, exit status and standard error must be identical both ways,
including the image position an error message names; --mask-positions
leaves that number out of the comparison. The run stops after --count
programs or --seconds, whichever comes first.
"""
import argparse
import os
import random
import re
import subprocess
import sys
import tempfile
import time

NUMERIC = ["byte", "short", "long", "word", "dword", "single", "double"]
SCALARS = 3          # globals 0..2 of each kind are declared
LOOP_LEVELS = 3      # loops nest this deep at most


def loop_var(proc, level):
    """The long global a loop counts in: only the loops of one routine at one
    nesting level touch it, and routines call only lower-numbered ones, so no
    call disturbs a running loop."""
    return 20 + LOOP_LEVELS * (0 if proc is None else proc + 1) + level
ARRAY_LEN = 8        # arrays 0..ARRAY_LEN (upper bound ARRAY_LEN)
NUM_ARRAYS = {"long": 0, "double": 1, "byte": 2, "single": 4}
STR_ARRAY = 3
RECORD_FIELDS = ["byte", "long", "double", "fixed"]  # record 0 and record array 1
PROCS = 3
RESULT_ONLY = 2      # functions of tests, jumps and results alone, recursive


class Program:
    """Builds one program's text from a random source."""

    def __init__(self, rng):
        self.rng = rng
        self.lines = []
        self.labels = 0
        self.loop_depth = 0

    def label(self, stem):
        self.labels += 1
        return "%s%d" % (stem, self.labels)

    # Expressions: lists of postfix tokens.

    def small_int(self):
        return self.rng.choice([0, 1, 2, 3, 5, 7, 10, 100, -1, -3, 255, 1000, 65535])

    def index(self, depth, proc):
        r = self.rng.random()
        if r < 0.4:
            return "lit long %d" % self.rng.randint(0, ARRAY_LEN)
        if r < 0.6 and self.loop_depth:
            v = loop_var(proc, self.rng.randrange(self.loop_depth))
            return "var long %d, lit long %d, mod" % (v, ARRAY_LEN + 1)
        if r < 0.7 and self.loop_depth:
            # a counter plus or minus a whole number: added as integers
            v = loop_var(proc, self.rng.randrange(self.loop_depth))
            return "var long %d, lit long %d, %s" % (v, self.rng.randint(0, 3), self.rng.choice(["add", "sub"]))
        if r < 0.95:
            return "fn abs [%s, lit long %d, mod]" % (self.num(depth + 1, proc), ARRAY_LEN + 1)
        # now and then out of range, which stops the program
        return "%s, lit long %d, mod" % (self.num(depth + 1, proc), ARRAY_LEN + 1)

    def num(self, depth=0, proc=None):
        """A numeric expression's tokens."""
        rng = self.rng
        leaf = depth >= 3 or rng.random() < 0.35
        if leaf:
            r = rng.random()
            if r < 0.25:
                return "lit long %d" % self.small_int()
            if r < 0.35:
                return "lit double %s" % rng.choice(["0.5", "2.5", "-1.25", "3.75", "1e3", "0.1"])
            if r < 0.6:
                return "var %s %d" % (rng.choice(NUMERIC), rng.randrange(SCALARS))
            if r < 0.7 and self.loop_depth:
                return "var long %d" % loop_var(proc, rng.randrange(self.loop_depth))
            if r < 0.8:
                kind = rng.choice(list(NUM_ARRAYS))
                return "elem %s %d 1 [%s]" % (kind, NUM_ARRAYS[kind], self.index(depth, proc))
            if r < 0.88:
                f = rng.randrange(3)
                if rng.random() < 0.5:
                    return "field 0 of %s %d" % (RECORD_FIELDS[f], f)
                return "elemfield 1 1 [lit long %d] %s %d" % (rng.randint(0, 2), RECORD_FIELDS[f], f)
            if proc is not None:
                r2 = rng.random()
                if r2 < 0.6:
                    return "param double 0"
                return "local %s %d" % (rng.choice(["long", "double"]), rng.randrange(2))
            return "fn tempa" if rng.random() < 0.5 else "lit long %d" % self.small_int()
        r = rng.random()
        if r < 0.55:
            # division now and then: a zero divisor stops the program
            op = rng.choice(["add", "sub", "mul", "add", "sub", "mul", "eq", "ne", "lt", "gt",
                             "le", "ge", "and", "or", "xor"] + (["div", "mod", "idiv"] if rng.random() < 0.2 else []))
            return "%s, %s, %s" % (self.num(depth + 1, proc), self.num(depth + 1, proc), op)
        if r < 0.62:
            return "%s, neg" % self.num(depth + 1, proc)
        if r < 0.78:
            fn = rng.choice(["int", "abs", "fix", "frac", "sgn", "sqr", "floor", "ceil"])
            return "fn %s [%s]" % (fn, self.num(depth + 1, proc))
        if r < 0.9:
            fn = rng.choice(["len", "asc", "val"])
            return "fn %s [%s]" % (fn, self.text(depth + 1, proc))
        if r < 0.95:
            # comparisons combined by AND/OR
            a = "%s, %s, %s" % (self.num(depth + 2, proc), self.num(depth + 2, proc),
                                 rng.choice(["lt", "gt", "eq"]))
            b = "%s, %s, %s" % (self.num(depth + 2, proc), self.num(depth + 2, proc),
                                 rng.choice(["le", "ge", "ne"]))
            return "%s, %s, %s" % (a, b, rng.choice(["and", "or"]))
        callee = self.callable(proc)
        if callee is None:
            return "lit long %d" % self.small_int()
        if callee >= PROCS:  # a small whole argument bounds the recursion
            return "call double 1 %s double [%s, lit long 7, and]" % (
                self.routine(callee), self.num(depth + 1, proc))
        return "call double 1 f%d double [%s]" % (callee, self.num(depth + 1, proc))

    def callable(self, proc):
        """Procedures may call only lower-numbered ones: no unbounded recursion.
        Numbers from PROCS up are the result-only functions."""
        top = PROCS + RESULT_ONLY if proc is None else proc
        return self.rng.randrange(top) if top else None

    @staticmethod
    def routine(number):
        return "f%d" % number if number < PROCS else "d%d" % (number - PROCS)

    def text(self, depth=0, proc=None):
        rng = self.rng
        if depth >= 3 or rng.random() < 0.4:
            r = rng.random()
            if r < 0.3:
                return 'lit str "%s"' % rng.choice(["", "a", "abc", "Hello", "x y", "12", "-3.5"])
            if r < 0.6:
                return "var str %d" % rng.randrange(SCALARS)
            if r < 0.7:
                return "var fixed 0"
            if r < 0.8:
                return "field 0 of fixed 3"
            return "elem str %d 1 [%s]" % (STR_ARRAY, self.index(depth, proc))
        r = rng.random()
        if r < 0.35:
            return "%s, %s, add" % (self.text(depth + 1, proc), self.text(depth + 1, proc))
        if r < 0.5:
            return "fn str [%s]" % self.num(depth + 1, proc)
        if r < 0.6:
            return "fn chr [lit long %d]" % rng.randint(65, 90)
        if r < 0.75:
            return "fn %s [%s] [%s]" % (rng.choice(["left", "right"]), self.text(depth + 1, proc),
                                         self.num(depth + 2, proc))
        if r < 0.85:
            return "fn mid [%s] [%s] [%s]" % (self.text(depth + 1, proc), self.num(depth + 2, proc),
                                              self.num(depth + 2, proc))
        return "fn %s [%s]" % (rng.choice(["ucase", "lcase", "ltrim", "reverse"]),
                               self.text(depth + 1, proc))

    def tail(self, proc):
        """A short text that reads no string variable: what appends add."""
        r = self.rng.random()
        if r < 0.4:
            return 'lit str "%s"' % self.rng.choice(["a", "bc", " ", "xyz"])
        if r < 0.7:
            return "fn chr [lit long %d]" % self.rng.randint(65, 90)
        return "fn str [%s]" % self.num(1, proc)

    # Statements.

    def emit(self, line):
        self.lines.append("  " * (self.loop_depth + 1) + line)

    def statement(self, proc=None, depth=0):
        rng = self.rng
        r = rng.random()
        if r < 0.22:
            kind = rng.choice(NUMERIC)
            self.emit("assign.global %s %d [%s]" % (kind, rng.randrange(SCALARS), self.num(0, proc)))
        elif r < 0.3:
            # stored strings stay short: a text that doubles in a loop would
            # otherwise fill the memory
            self.emit("assign.global str %d [fn left [%s] [lit long 300]]" % (
                rng.randrange(SCALARS), self.text(0, proc)))
        elif r < 0.33:
            # appending in place
            i = rng.randrange(SCALARS)
            self.emit("assign.global str %d [var str %d, %s, add]" % (i, i, self.tail(proc)))
        elif r < 0.36:
            self.emit("assign.global fixed 0 [%s]" % self.text(0, proc))
        elif r < 0.44:
            kind = rng.choice(list(NUM_ARRAYS))
            self.emit("assign.element %s %d 1 [%s] [%s]" % (
                kind, NUM_ARRAYS[kind], self.index(0, proc), self.num(0, proc)))
        elif r < 0.47:
            self.emit("assign.element str %d 1 [%s] [fn left [%s] [lit long 300]]" % (
                STR_ARRAY, self.index(0, proc), self.text(0, proc)))
        elif r < 0.52:
            f = rng.randrange(len(RECORD_FIELDS))
            value = self.text(0, proc) if RECORD_FIELDS[f] == "fixed" else self.num(0, proc)
            if rng.random() < 0.5:
                self.emit("record assign 0 %s %d [%s]" % (RECORD_FIELDS[f], f, value))
            else:
                self.emit("record.element assign 1 1 [lit long %d] %s %d [%s]" % (
                    rng.randint(0, 2), RECORD_FIELDS[f], f, value))
        elif r < 0.56 and depth < 2 and self.loop_depth < LOOP_LEVELS:
            self.arith_loop(proc)
        elif r < 0.62:
            self.emit("print.stdout [%s] %s" % (self.num(0, proc), rng.choice(["yes", "no"])))
        elif r < 0.67:
            self.emit("print.stdout [%s] yes" % self.text(0, proc))
        elif r < 0.7:
            self.emit("settemp.a [%s]" % self.num(0, proc))
        elif r < 0.73 and proc is not None:
            self.emit("assign.local %s %d [%s]" % (rng.choice(["long", "double"]), rng.randrange(2),
                                                   self.num(0, proc)))
        elif r < 0.8 and depth < 2 and self.loop_depth < LOOP_LEVELS:
            self.counted_loop(proc, depth)
        elif r < 0.85 and depth < 2 and self.loop_depth < LOOP_LEVELS:
            self.while_loop(proc, depth)
        elif r < 0.9 and depth < 2:
            self.conditional(proc, depth)
        elif r < 0.95:
            callee = self.callable(proc)
            if callee is not None:
                self.emit("call 1 %s double [%s, lit long 7, and]" % (self.routine(callee), self.num(0, proc)))
        elif r < 0.97:
            self.error(proc)
        else:
            self.emit("print.stdout [fn tempa] yes")

    def block(self, proc, depth, low=1, high=4):
        for _ in range(self.rng.randint(low, high)):
            self.statement(proc, depth + 1)

    def counted_loop(self, proc, depth):
        var = loop_var(proc, self.loop_depth)
        end = self.label("for.end")
        body = self.label("for.body")
        step = self.rng.choice(["lit long 1", "lit long 1", "lit long 2", "lit long -1", "lit double 1.5"])
        first, last = self.rng.randint(-2, 3), self.rng.randint(-1, 6)
        if "-1" in step:
            first, last = last, first
        self.emit("for global long %d [lit long %d] [lit long %d] [%s] %s" % (var, first, last, step, end))
        self.emit("%s:" % body)
        self.loop_depth += 1
        if self.rng.random() < 0.3:
            # arithmetic and counter-subscripted elements alone: the body and
            # the loop's end run as flat code ahead of what follows the loop
            for _ in range(self.rng.randint(1, 3)):
                value = "%s, %s, %s" % (self.arith(1, proc, var), self.arith(1, proc, var),
                                        self.rng.choice(["add", "sub", "mul", "lt"]))
                if self.rng.random() < 0.5:
                    self.emit("  assign.element %s [%s]" % (self.counter_element(var)[1], value))
                else:
                    self.emit("  assign.global %s %d [%s]" % (
                        self.rng.choice(["long", "double"]), self.rng.randrange(SCALARS), value))
        else:
            self.block(proc, depth)
        if self.rng.random() < 0.2:
            skip = self.label("stay")
            self.emit("jz [%s] %s" % (self.num(1, proc), skip))
            self.emit("exitfor %s" % end)
            self.emit("%s:" % skip)
        self.loop_depth -= 1
        self.emit("next %s" % body)
        self.emit("%s:" % end)

    def while_loop(self, proc, depth):
        var = loop_var(proc, self.loop_depth)
        top, end = self.label("while.top"), self.label("while.end")
        self.emit("assign.global long %d [lit long 0]" % var)
        self.emit("%s:" % top)
        self.emit("jz [var long %d, lit long %d, lt] %s" % (var, self.rng.randint(0, 5), end))
        self.loop_depth += 1
        self.block(proc, depth)
        self.loop_depth -= 1
        self.emit("assign.global long %d [var long %d, lit long 1, add]" % (var, var))
        self.emit("jump %s" % top)
        self.emit("%s:" % end)

    def counter_element(self, counter):
        """An element subscripted by a loop's counter plus or minus a small
        whole number: what flat code reads and writes in place."""
        kind = self.rng.choice(list(NUM_ARRAYS))
        sub = "var long %d" % counter
        if self.rng.random() < 0.5:
            sub += ", lit long %d, %s" % (self.rng.randint(1, 3), self.rng.choice(["add", "sub"]))
        return kind, "%s %d 1 [%s]" % (kind, NUM_ARRAYS[kind], sub)

    def arith(self, depth, proc, counter=None):
        """Arithmetic on long and double globals, constants, the double
        parameter and elements subscripted by a loop's counter alone: what
        straight runs execute as flat code."""
        rng = self.rng
        if depth >= 2 or rng.random() < 0.3:
            r = rng.random()
            if counter is not None and r < 0.15:
                return "elem %s" % self.counter_element(counter)[1]
            if r < 0.3:
                return "lit long %d" % self.small_int()
            if r < 0.4:
                return "lit double %s" % rng.choice(["0.5", "2.5", "-1.25", "1e300", "0.1"])
            if r < 0.9 or proc is None:
                return "var %s %d" % (rng.choice(["long", "double"]), rng.randrange(SCALARS))
            return "param double 0"
        op = rng.choice(["add", "sub", "mul", "add", "mul", "eq", "ne", "lt", "gt", "le", "ge",
                         "and", "or", "xor", "mod", "div"])
        return "%s, %s, %s" % (self.arith(depth + 1, proc, counter), self.arith(depth + 1, proc, counter), op)

    def arith_loop(self, proc):
        """A loop whose statements all assign binary operations to long and
        double globals: values grow until they overflow now and then."""
        rng = self.rng
        var = loop_var(proc, self.loop_depth)
        top, end = self.label("arith.top"), self.label("arith.end")
        self.emit("assign.global long %d [lit long 0]" % var)
        self.emit("%s:" % top)
        cond = "var long %d, lit long %d, lt" % (var, rng.randint(1, 40))
        if rng.random() < 0.5:  # AND keeps the loop bounded
            cond = "%s, %s, %s, %s, and" % (cond, self.arith(1, proc), self.arith(1, proc),
                                            rng.choice(["lt", "ge", "ne"]))
        self.emit("jz [%s] %s" % (cond, end))
        for _ in range(rng.randint(1, 4)):
            kind = rng.choice(["long", "double"])
            value = "%s, %s, %s" % (self.arith(1, proc, var), self.arith(1, proc, var),
                                    rng.choice(["add", "sub", "mul", "add", "mul", "div", "lt", "and"]))
            skip = self.label("skip") if rng.random() < 0.3 else None
            if skip:  # a jump within the loop
                self.emit("  jz [%s, %s, %s] %s" % (self.arith(1, proc, var), self.arith(1, proc, var),
                                                    rng.choice(["lt", "ge", "ne"]), skip))
            if rng.random() < 0.3:  # elements past the end stop the program
                self.emit("  assign.element %s [%s]" % (self.counter_element(var)[1], value))
            else:
                self.emit("  assign.global %s %d [%s]" % (kind, rng.randrange(SCALARS), value))
            if skip:
                self.emit("%s:" % skip)
        self.emit("  assign.global long %d [var long %d, lit long 1, add]" % (var, var))
        self.emit("jump %s" % top)
        self.emit("%s:" % end)

    def conditional(self, proc, depth):
        skip = self.label("else")
        self.emit("jz [%s] %s" % (self.num(0, proc), skip))
        self.block(proc, depth, 1, 3)
        if self.rng.random() < 0.5:
            done = self.label("fi")
            self.emit("jump %s" % done)
            self.emit("%s:" % skip)
            self.block(proc, depth, 1, 3)
            self.emit("%s:" % done)
        else:
            self.emit("%s:" % skip)

    def error(self, proc):
        """A statement that stops the program with a run-time error."""
        rng = self.rng
        choice = rng.randrange(16)
        if choice == 0:
            self.emit("assign.global long 50 [%s]" % self.num(1, proc))
        elif choice == 1:
            self.emit("print.stdout [var double 51, %s, add] yes" % self.num(1, proc))
        elif choice == 2:
            self.emit("assign.global long 0 [lit double 3e9, %s, add]" % self.num(2, proc))
        elif choice == 3:
            self.emit("assign.element long 0 1 [lit long %d] [%s]" % (ARRAY_LEN + 5, self.num(1, proc)))
        elif choice == 4:
            self.emit("print.stdout [elem double 1 1 [lit long -3]] yes")
        elif choice == 5:
            self.emit("assign.global double 0 [%s, lit long 0, idiv]" % self.num(1, proc))
        elif choice == 6:  # variables that were never declared: read, stored, subscript
            self.emit("print.stdout [%s, var %s 60, add] yes" % (self.num(1, proc), rng.choice(["long", "double", "byte"])))
        elif choice == 7:
            self.emit("assign.global %s 60 [%s]" % (rng.choice(["long", "double", "word"]), self.num(1, proc)))
        elif choice == 8:
            self.emit("print.stdout [elem double 1 1 [var long 61]] yes")
        elif choice == 9:
            self.emit("print.stdout [%s, var str 9, add] yes" % self.text(1, proc))
        elif choice == 10:
            self.emit("assign.global str 9 [%s]" % self.text(1, proc))
        elif choice == 11:  # division by zero and overflow inside a larger expression
            self.emit("assign.global double 2 [%s, %s, lit long 0, div, add]" % (self.num(1, proc), self.num(1, proc)))
        elif choice == 12:
            self.emit("print.stdout [%s, lit double 1e308, lit long 10, mul, sub] yes" % self.num(1, proc))
        elif choice == 13:  # stores and reads outside an array
            self.emit("assign.element double 1 1 [lit long -4] [%s]" % self.num(1, proc))
        elif choice == 14:
            self.emit("print.stdout [elem str %d 1 [lit long -2]] yes" % STR_ARRAY)
        elif proc is not None:
            self.emit("print.stdout [local long 7] yes")
        else:
            self.emit("assign.global long 1 [%s, elem long 0 1 [lit long %d], add]" % (self.num(1, proc), ARRAY_LEN + 3))

    def build(self):
        out = ["; generated", ".code"]
        for kind in NUMERIC + ["str"]:
            for i in range(SCALARS):
                out.append("  declare new scalar %s %d" % (kind, i))
        for v in range(loop_var(None, 0), loop_var(PROCS, 0)):
            out.append("  declare new scalar long %d" % v)
        out.append("  declare new scalar fixed 0 [lit long 6]")
        for kind, number in NUM_ARRAYS.items():
            out.append("  declare new array [lit long %d] upper end %s %d" % (ARRAY_LEN, kind, number))
        out.append("  declare new array [lit long %d] upper end str %d" % (ARRAY_LEN, STR_ARRAY))
        fields = "byte long double fixed [lit long 4]"
        out.append("  record declare new scalar 0 %s end" % fields)
        out.append("  record declare new array [lit long 2] upper end 1 %s end" % fields)
        self.lines = out
        for d in range(RESULT_ONLY):  # before anything stops the program
            if self.rng.random() < 0.5:
                self.emit("print.stdout [call double 1 %s double [lit long %d]] yes" % (
                    self.routine(PROCS + d), self.rng.randint(-1, 7)))
        for _ in range(self.rng.randint(8, 30)):
            self.statement()
        self.emit("print.stdout [lit str \"done\"] yes")
        self.emit("end")
        for p in range(PROCS):
            self.lines.append("")
            self.lines.append("proc f%d" % p)
            for kind in ("long", "double"):
                for i in range(2):
                    self.emit("declare new scalar %s %d" % (kind, i))
            for _ in range(self.rng.randint(1, 5)):
                self.statement(proc=p)
            self.emit("setresult [%s]" % self.num(0, p))
            self.emit("return")
        for d in range(RESULT_ONLY):
            self.result_only(PROCS + d)
        return "\n".join(self.lines) + "\n"

    def result_only(self, number):
        """A function whose statements are only tests, jumps and results: it
        recurses on its parameter minus one down to below one, once or twice
        per level, and may call the routines numbered below it."""
        rng = self.rng

        def value():  # arithmetic alone half the time, which always compiles
            return self.num(1, number) if rng.random() < 0.5 else self.arith(1, number)

        def shaped():  # the parameter alone, or plus or minus a constant: read in place
            r = rng.random()
            if r < 0.3:
                return "param double 0"
            return "param double 0, %s, %s" % (rng.choice(["lit long 3", "lit double 0.5", "lit long -2"]),
                                               rng.choice(["add", "sub"]))

        def result():
            return shaped() if rng.random() < 0.4 else value()

        name = self.routine(number)
        down = rng.choice(["lit long 1, sub", "lit long -1, add", "lit double 1, sub"])
        recurse = "call double 1 %s double [param double 0, %s]" % (name, down)
        self.lines.append("")
        self.lines.append("proc %s" % name)
        base, deeper = self.label("base"), self.label("deeper")
        # The parameter is a whole number: each test below holds from 1 up.
        flipped = rng.random() < 0.4
        if flipped:
            self.emit("jz [param double 0, %s] %s" % (rng.choice(["lit long 1, lt", "lit long 0, le"]), deeper))
            self.emit("jump %s" % base)
            self.emit("%s:" % deeper)
        else:
            self.emit("jz [param double 0, %s] %s" % (
                rng.choice(["lit long 1, ge", "lit long 0, gt", "lit double 0.5, gt"]), base))
        if rng.random() < 0.5:
            other = self.label("other")
            self.emit("jz [%s] %s" % (value(), other))
            self.emit("setresult [%s, %s, add]" % (recurse, result()))
            self.emit("return")
            self.emit("%s:" % other)
        twice = "%s, %s, %s" % (recurse, recurse, rng.choice(["add", "sub", "mul"]))
        self.emit("setresult [%s]" % (twice if rng.random() < 0.5 else "%s, %s, add" % (recurse, result())))
        self.emit("return")
        self.emit("%s:" % base)
        if rng.random() < 0.3:
            later = self.label("later")
            self.emit("jump %s" % later)
            self.emit("%s:" % later)
        self.emit("setresult [%s]" % result())
        self.emit("return")


POSITION = re.compile(rb"\(image position \d+\)")


def run(basil, image, extra_env, cwd, mask_positions):
    env = dict(os.environ, BASIL_GUI="null", **extra_env)
    if not extra_env:
        env.pop("BASIL_NO_COMPILE", None)
    try:
        r = subprocess.run([basil, image], capture_output=True, env=env, cwd=cwd, timeout=20,
                           stdin=subprocess.DEVNULL)
    except subprocess.TimeoutExpired:
        return None
    stderr = POSITION.sub(b"(image position)", r.stderr) if mask_positions else r.stderr
    return r.returncode, r.stdout, stderr


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--seed", type=int, default=int(os.environ.get("BASIL_DIFF_SEED", "1")))
    parser.add_argument("--count", type=int, default=400)
    parser.add_argument("--seconds", type=float, default=25)
    parser.add_argument("--keep", help="write each program here")
    parser.add_argument("--mask-positions", action="store_true",
                        help="leave the image position an error names out of the comparison")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    asm, basil = os.path.join(build, "basil-asm"), os.path.join(build, "basil")
    start = time.monotonic()
    done = 0
    with tempfile.TemporaryDirectory() as tmp:
        for n in range(args.count):
            if time.monotonic() - start > args.seconds:
                break
            seed = args.seed + n
            text = Program(random.Random(seed)).build()
            source = os.path.join(args.keep or tmp, "diff%d.basm" % seed)
            with open(source, "w") as f:
                f.write(text)
            image = os.path.join(tmp, "p.img")
            r = subprocess.run([asm, source, "-o", image], capture_output=True)
            if r.returncode != 0:
                sys.exit("seed %d: the generated program does not assemble:\n%s\n%s"
                         % (seed, r.stderr.decode(errors="replace"), text))
            cached = run(basil, image, {}, tmp, args.mask_positions)
            interpreted = run(basil, image, {"BASIL_NO_COMPILE": "1"}, tmp, args.mask_positions)
            if cached != interpreted:
                sys.exit("seed %d: the decode cache and the interpreter differ "
                         "(reproduce with --seed %d --count 1 --keep DIR)\n"
                         "--- cached\n%r\n--- interpreted\n%r\n--- program\n%s"
                         % (seed, seed, cached, interpreted, text))
            if cached is None:
                sys.exit("seed %d: the program did not finish in time\n%s" % (seed, text))
            done += 1
    print("%d programs from seed %d behave the same both ways" % (done, args.seed))


if __name__ == "__main__":
    main()
