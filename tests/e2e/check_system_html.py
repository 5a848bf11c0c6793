"""The checks of a system's page (quantor --system --html) against the JSON document of the
same run, for check_html.py, which calls check_system_page() for a case whose words hold
--system.

The page must be one whole page as every page is (check_html.py's structure check), with one
processing time per application (`aN-elapsed`); its element ids must be unique and every
in-page link (`href="#id"`) and every filter must name one of them; the system's summary,
applications, links (the picture's arrows and their table), estimate, files, messages,
modules outside the system and names defined more than once must equal the document's; and
each application's part, its ids read without the application's prefix, must pass the checks
of its own page against its own document, each resolved import's status naming the
application it was found in and linking to that application's procedures.
"""

import collections
import types

from check_html import FILE_FIGURES, Page, as_page_text, cells, number


def texts(row):
    return [c.text() for c in cells(row)]


def body_rows(page, table_id):
    table = page.root.first("table", id=table_id)
    return [] if table is None else list(table.first("tbody").all("tr"))


def summary(checker, page, doc):
    section = page.root.first("section", id="system-summary")
    values = {dd.attrs["data-key"]: dd.text() for dd in section.all("dd")
              if "data-key" in dd.attrs}
    totals = doc["totals"]
    for key in ("applications", "procedures", "measured_procedures", "lines", "resolved_imports",
                "unresolved_imports", "files", "screens", "reports"):
        checker.check(f"system summary {key}", int(values.get(key, "nan").replace(",", "")),
                      totals[key])
    checker.check("system summary comment share", values.get("comment_percentage"),
                  f"{totals['comment_percentage']}%")
    checker.check("system summary hours", float(values["programming_hours"]),
                  totals["programming_hours"])


def applications(checker, page, doc):
    rows = body_rows(page, "system-application-table")
    checker.check("applications rows", len(rows), len(doc["summary"]))
    for row, entry in zip(rows, doc["summary"]):
        c = cells(row)
        name = entry["name"]
        checker.check(f"{name}: its row", c[1].text(), as_page_text(name))
        if not entry["completed"]:
            checker.check(f"{name}: not completed", "data-unmeasured" in row.attrs, True)
            continue
        checker.check(f"{name}: figures", [number(x) for x in c[2:8]],
                      [entry[k] for k in ("procedures", "measured_procedures", "resolved_imports",
                                          "unresolved_imports", "lines", "files")])
        checker.check(f"{name}: hours", [float(x.attrs["data-value"]) for x in c[8:10]],
                      [entry["programming_hours"], entry["hours_in_system"]])


def links(checker, page, doc, place):
    svg = page.root.first("svg", **{"class": "links"})
    if svg is None:
        checker.found.append(f"{checker.name}: no picture of the links")
        return
    checker.check("the picture's title", svg.first("title") is not None, True)
    arrows = [(g.attrs["data-from"], g.attrs["data-to"], int(g.attrs["data-procedures"]),
               g.first("text").text()) for g in svg.all("g") if g.attrs.get("class") == "arrow"]
    checker.check("arrows", arrows, [(place[link["from"]], place[link["to"]], link["procedures"],
                                      f"{link['procedures']:,}") for link in doc["links"]])
    shown = [texts(r)[:2] + [number(cells(r)[2])] for r in body_rows(page, "system-link-table")]
    checker.check("links table", shown, [[as_page_text(link["from"]), as_page_text(link["to"]),
                                          link["procedures"]] for link in doc["links"]])


def estimate(checker, page, doc):
    rows = body_rows(page, "system-estimate-table")
    points = [number(cells(r)[-1]) for r in rows]
    checker.check("points in the system", points, [e["points_in_system"] for e in doc["summary"]])
    for row, entry in zip(rows, doc["summary"]):
        if entry["completed"]:
            checker.check(f"{entry['name']}: points before, imports found",
                          [number(x) for x in cells(row)[1:3]],
                          [entry["points_before"], entry["resolved_imports"]])
    foot = {r.attrs["data-key"]: cells(r)[-1] for r in page.root.first(
        "table", id="system-estimate-table").first("tfoot").all("tr")}
    checker.check("the estimate's sum", number(foot["effort_points"]), sum(points))
    checker.check("the system's points", sum(points), doc["totals"]["effort_points"])
    checker.check("the system's hours", float(foot["programming_hours"].attrs["data-value"]),
                  doc["totals"]["programming_hours"])


def files(checker, page, doc):
    def declared(entry):
        return ", ".join(as_page_text(d["application"]) +
                         ("" if d["rows"] == 1 else f" ({d['rows']:,} rows)")
                         for d in entry["declared_in"])
    shown = [texts(r)[:4] + [number(x) for x in cells(r)[4:10]] + [cells(r)[10].text()]
             for r in body_rows(page, "system-file-table")]
    checker.check("system files", shown, [
        [as_page_text(f["label"]),
         as_page_text(f["owner"]) if f["owner"] is not None else "none (EXTERNAL everywhere)",
         declared(f), as_page_text(f["driver"])] + [f[k] for k in FILE_FIGURES] +
        ["\u2260 differ" if f["differs"] else "the same"] for f in doc["files"]])


def matching(checker, page, doc):
    listed = page.root.first("ol", id="system-messages")
    shown = [li.text() for li in listed.all("li")] if listed is not None else []
    checker.check("system messages", shown, [as_page_text(m) for m in doc["messages"]])
    shown = [texts(r)[:2] + [number(cells(r)[2])] for r in body_rows(page, "system-outside-table")]
    checker.check("outside the system", shown, [
        [as_page_text(m["from"]), as_page_text(m["module_file"]), m["procedures"]]
        for m in doc["outside"]])
    checker.check("defined more than once", [texts(r) for r in body_rows(page, "system-repeated-table")],
                  [[as_page_text(d["name"]), ", ".join(as_page_text(a) for a in d["applications"])]
                   for d in doc["defined_more_than_once"]])


def application(checker, page, doc, index, place):
    own = doc["applications"][index]
    name = doc["summary"][index]["name"]
    prefix = f"a{index + 1}-"
    section = page.root.first("section", id=f"a{index + 1}")
    if section is None:
        checker.found.append(f"{checker.name}: no part for application {name}")
        return
    checker.check(f"{name}: its heading", section.first("h2").text(), as_page_text(name))
    # The import rows link to where they were found.
    procedures = section.first("table", id=prefix + "procedure-table")
    rows = list(procedures.first("tbody").all("tr")) if procedures is not None else []
    for row, proc in zip(rows, own["procedures"] or []):
        link = row.first("a")
        checker.check(f"{name}: {proc['name']} found in", link.attrs["href"] if link else None,
                      f"#{place[proc['resolved_in']]}-procedures" if "resolved_in" in proc
                      else None)
    for node in [section] + list(section.all()):
        if node.attrs.get("id", "").startswith(prefix):
            node.attrs["id"] = node.attrs["id"][len(prefix):]
    scoped = types.SimpleNamespace(root=section)
    saved, checker.name = checker.name, f"{checker.name} {name}"
    checker.application(scoped, own)
    checker.name = saved


def check_system_page(checker, raw, doc):
    problems = []
    page = Page(problems, in_page_links=True)
    page.feed(raw)
    page.close()
    checker.found += [f"{checker.name}: {p}" for p in problems]
    count = len(doc["applications"])
    place = {entry["name"]: f"a{i + 1}" for i, entry in enumerate(doc["summary"])}
    checker.structure(raw, page, [f"a{i + 1}-elapsed" for i in range(count)])
    checker.check("title", page.root.first("head").first("title").text().split(" \u00b7 ")[0],
                  f"System of {count} applications")
    repeated = sorted(i for i, n in collections.Counter(page.ids).items() if n > 1)
    checker.check("ids given to more than one element", repeated, [])
    ids = set(page.ids)
    checker.check("in-page links without a target", sorted(set(page.links) - ids), [])
    filters = {i.attrs["data-filter"] for i in page.root.all("input") if "data-filter" in i.attrs}
    checker.check("filters without a table", sorted(filters - ids), [])
    summary(checker, page, doc)
    applications(checker, page, doc)
    links(checker, page, doc, place)
    estimate(checker, page, doc)
    files(checker, page, doc)
    matching(checker, page, doc)
    for index in range(count):
        application(checker, page, doc, index, place)
