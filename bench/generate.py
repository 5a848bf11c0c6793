#!/usr/bin/env python3
"""Writes a synthetic Clarion application for the benchmark.

    generate.py DIR --procedures N --per-module K [--lines L]
                [--include-lines I] [--top-include-lines T] [--modern]
                [--name NAME] [--imports APP:N[,APP:N...]]

DIR receives APP.CLA (a MAP of N procedures in ceil(N/K) modules, an INCLUDE
of GLOBALS.INC, global FILE declarations, the main CODE section), the module
files MODnnnnn.CLA (K procedures each) and the include files. Each procedure
has about L lines: statements, comments, embedded-code blocks, a screen or a
report, a routine, sometimes a local FILE declaration, and an INCLUDE of
SHARED.INC (I lines). With T > 0 every module also INCLUDEs TOP.INC (T lines)
above its first procedure: the reading of every module then delivers those
lines once more. With --modern the same application is written the
Windows-era way: APP.CLW names the first procedure of each module in its MAP,
every module MODnnnnn.CLW declares its procedures in a module MAP through
INCLUDE('MODnnnnn.INC'),ONCE, and each procedure has a local class with a
method written after it, a WINDOW or REPORT, embed markers, comment banners
and, sometimes, a RECORD,PRE() file with a BLOB. With --name the main file is
NAME.CLA (NAME.CLW) and every procedure's name begins with NAME, so that the
applications of a system have names of their own; --imports adds to the MAP,
for each APP:N, a block that imports the first N procedures of the
application written with --name APP (MODULE('APP.DLL'); the classic rules
take a library module only when its name begins with "%", so it is
MODULE('%APP.DLL') there). The output depends only on the arguments.
"""
import argparse
import os
import random


# How the statements of a procedure are written: the variable, the lines that
# open and close an embedded block, and a message continued over two lines.
CLASSIC = {"var": "LOCALVAR", "field": "CUS:AMOUNT", "embed": "  EMBED('Procedure Code')",
           "end_embed": "  ENDEMBED",
           "message": "  MESSAGE('Record ' & LOCALVAR & ' of the file is locked', |"}
MODERN = {"var": "LocalVar", "field": "CUS:Amount", "embed": '  ! Start of "Procedure Code"',
          "end_embed": '  ! End of "Procedure Code"',
          "message": "  MESSAGE('Record ' & LocalVar & ' is locked!', |   ! the text"}


def statements(rng, out, lines, style):
    """Appends statements, comments, embedded blocks, blank and TAB-indented
    lines and continued messages to `out` until it holds `lines` lines."""
    var = style["var"]
    body = 0
    while len(out) < lines:
        r = rng.random()
        if r < 0.15:
            out.append("  ! Work out the totals of this record before it is shown")
        elif r < 0.2:
            n = rng.randint(3, 30)
            out.append(style["embed"])
            for i in range(n):
                out.append(f"    {var} += {i}          ! step {i}")
            out.append(style["end_embed"])
        elif r < 0.25:
            out.append("")
        elif r < 0.3:
            out.append(f"\tIF {var} > 100 THEN {var} = 0.")
        elif r < 0.33:
            out.append(style["message"])
            out.append("          'Warning')")
        else:
            body += 1
            out.append(f"  {var} = {var} * {body} + {style['field']}  ! running value")


def procedure(rng, name, lines):
    out = [f"{name} PROCEDURE                     ! generated for the benchmark"]
    out.append("LOCALVAR   LONG")
    if rng.random() < 0.3:
        out += [f"LOC{name[-4:]}  FILE,DRIVER('DOS'),PRE(L{name[-3:]})",
                "BYKEY        KEY(L:ID)",
                "             RECORD",
                "ID             LONG",
                "NAME           STRING(30)",
                "NOTE           CSTRING(60)",
                "             . ."]
    if rng.random() < 0.5:
        out.append("SCREEN     SCREEN(25,80),PRE(SCR)")
        out.append("             STRING(@S30),AT(2,3),USE(LOCALVAR)")
        out.append("           .")
    else:
        out.append("REPORT     REPORT,AT(0,0,80,66),PRE(RPT)")
        out.append("           .")
    out.append("  CODE")
    out.append("  INCLUDE('SHARED.INC')")
    statements(rng, out, lines, CLASSIC)
    out.append(f"CALC{name[-4:]} ROUTINE")
    out.append("  LOCALVAR = 0")
    return out


def modern_procedure(rng, name, lines):
    out = ["!!! Generated from procedure template - Window",
           "!|  The procedure " + name + " of the benchmark  |",
           f"{name} PROCEDURE",
           "LocalVar   LONG",
           "ThisWindow CLASS(WindowManager)",
           "Init         PROCEDURE(),BYTE,PROC,DERIVED",
           "Kill         PROCEDURE(),BYTE,PROC,DERIVED",
           "           END"]
    if rng.random() < 0.3:
        out += [f"Loc{name[-4:]}  FILE,DRIVER('TOPSPEED'),PRE(L{name[-3:]})",
                "ByKey        KEY(L:Id),NOCASE",
                "Notes        BLOB",
                "Record       RECORD,PRE()",
                "Id             LONG",
                "! the name as it is shown",
                "Name           STRING(30)",
                "             END",
                "           END"]
    if rng.random() < 0.5:
        out += ["Window WINDOW('Update'),AT(,,260,100),GRAY",
                "       STRING(@S30),AT(8,8),USE(LocalVar)",
                "     END"]
    else:
        out += ["Report REPORT,AT(0,0,8000,11000),PRE(RPT)",
                "     END"]
    out += ["  CODE", "  GlobalResponse = ThisWindow.Run()", "",
            "ThisWindow.Init PROCEDURE", "ReturnValue BYTE,AUTO", "  CODE",
            "  INCLUDE('SHARED.INC')"]
    statements(rng, out, lines, MODERN)
    out += ["  RETURN ReturnValue", "", "ThisWindow.Kill PROCEDURE", "  CODE", "  RETURN 0"]
    return out


def imports(args, modern):
    """The MAP blocks of the procedures that the application imports."""
    lines = []
    for block in args.imports.split(",") if args.imports else []:
        other, count = block.split(":")
        lines.append(f"    MODULE('{other}.DLL')" if modern else f"    MODULE('%{other}.DLL')")
        for i in range(int(count)):
            lines.append(f"{other}P{i:06d}  PROCEDURE" if modern
                         else f"      {other}P{i:06d} PROCEDURE")
        lines.append("    END")
    return lines


def write_modern(args, rng, write):
    modules = (args.procedures + args.per_module - 1) // args.per_module
    main = ["  PROGRAM", "  INCLUDE('EQUATES.CLW'),ONCE", "  INCLUDE('GLOBALS.INC'),ONCE",
            "  MAP", "MainMenu PROCEDURE"]
    proc = 0
    bodies = {}
    for m in range(modules):
        module = f"MOD{m:05d}"
        names = []
        for _ in range(args.per_module):
            if proc == args.procedures:
                break
            names.append(f"{args.prefix}P{proc:06d}")
            proc += 1
        bodies[module] = names
        main += [f"    MODULE('{module}.CLW')", f"{names[0]}  PROCEDURE", "    END"]
    main += imports(args, True)
    main.append("  END")
    main += ["Dictionary CLASS,THREAD", "Construct  PROCEDURE", "Destruct   PROCEDURE", "  END"]
    for f in range(12):
        main += [f"File{f:03d}   FILE,DRIVER('TOPSPEED'),PRE(F{f:03d}),CREATE",
                 "ById         KEY(F:Id),NOCASE",
                 "ByName       KEY(F:Name),DUP",
                 "Notes        BLOB",
                 "Record       RECORD,PRE()",
                 "Id             LONG",
                 "Name           STRING(40)",
                 "Addr           GROUP",
                 "Street           STRING(30)",
                 "City             PSTRING(20)",
                 "               END",
                 "Amount         DECIMAL(9,2)",
                 "             END",
                 "           END"]
    main += ["  CODE", "  MainMenu()", "", "MainMenu PROCEDURE", "  CODE", "  RETURN", "",
             "Dictionary.Construct PROCEDURE", "  CODE", "",
             "Dictionary.Destruct PROCEDURE", "  CODE"]
    write(args.name + ".CLW", main)
    write("GLOBALS.INC", [f"Equ{i:05d}  EQUATE({i})   ! global value {i}" for i in range(200)])
    write("SHARED.INC", [f"  LocalVar += {i}   ! shared step {i}" for i in range(args.include_lines)])
    if args.top_include_lines:
        write("TOP.INC", [f"Top{i:05d}  EQUATE({i})   ! module value {i}"
                          for i in range(args.top_include_lines)])
    for module, names in bodies.items():
        write(module + ".INC", [f"  MODULE('{module}.CLW')"] +
              [f"{name}  PROCEDURE" for name in names] + ["  END"])
        lines = [f"  MEMBER('{args.name}')", "  MAP", f"    INCLUDE('{module}.INC'),ONCE",
                 "  END", ""]
        if args.top_include_lines:
            lines.insert(1, "  INCLUDE('TOP.INC')")
        for name in names:
            lines += modern_procedure(rng, name, args.lines)
            lines.append("")
        write(module + ".CLW", lines)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("dir")
    parser.add_argument("--procedures", type=int, required=True)
    parser.add_argument("--per-module", type=int, required=True)
    parser.add_argument("--lines", type=int, default=60)
    parser.add_argument("--include-lines", type=int, default=10)
    parser.add_argument("--top-include-lines", type=int, default=0)
    parser.add_argument("--modern", action="store_true")
    parser.add_argument("--name")
    parser.add_argument("--imports", default="")
    args = parser.parse_args()
    args.prefix = args.name or ""
    args.name = args.name or "APP"
    rng = random.Random(args.procedures * 7919 + args.per_module)
    os.makedirs(args.dir, exist_ok=True)

    def write(name, lines):
        with open(os.path.join(args.dir, name), "w", newline="") as f:
            f.write("".join(line + "\r\n" for line in lines))

    if args.modern:
        write_modern(args, rng, write)
        return

    modules = (args.procedures + args.per_module - 1) // args.per_module
    main = ["  PROGRAM", "", "  MAP", "    MAINMENU PROCEDURE"]
    proc = 0
    bodies = {}
    for m in range(modules):
        module = f"MOD{m:05d}"
        main.append(f"    MODULE('{module}.CLA')")
        names = []
        for _ in range(args.per_module):
            if proc == args.procedures:
                break
            name = f"{args.prefix}P{proc:06d}"
            names.append(name)
            main.append(f"      {name} PROCEDURE")
            proc += 1
        main.append("    END")
        bodies[module] = names
    main += imports(args, False)
    main.append("  END")
    main.append("  INCLUDE('GLOBALS.INC')")
    for f in range(12):
        main += [f"FILE{f:03d}   FILE,DRIVER('TOPSPEED'),PRE(F{f:03d}),CREATE",
                 "BYID         KEY(F:ID),NOCASE",
                 "BYNAME       KEY(F:NAME),DUP",
                 "NOTES        MEMO(1000)",
                 "             RECORD",
                 "ID             LONG",
                 "NAME           STRING(40)",
                 "ADDR           GROUP",
                 "STREET           STRING(30)",
                 "CITY             PSTRING(20)",
                 "               .",
                 "AMOUNT         DECIMAL(9,2)",
                 "             . ."]
    main += ["  CODE", "  MAINMENU", "", "MAINMENU PROCEDURE", "  CODE", "  RETURN"]
    write(args.name + ".CLA", main)
    write("GLOBALS.INC", [f"EQU{i:05d}  EQUATE({i})   ! global value {i}" for i in range(200)])
    write("SHARED.INC", [f"  LOCALVAR += {i}   ! shared step {i}" for i in range(args.include_lines)])
    if args.top_include_lines:
        write("TOP.INC", [f"TOP{i:05d}  EQUATE({i})   ! module value {i}"
                          for i in range(args.top_include_lines)])
    for module, names in bodies.items():
        lines = [f"  MEMBER('{args.name}')", ""]
        if args.top_include_lines:
            lines.insert(1, "  INCLUDE('TOP.INC')")
        for name in names:
            lines += procedure(rng, name, args.lines)
            lines.append("")
        write(module + ".CLA", lines)


if __name__ == "__main__":
    main()
