"""The page as a tree of elements, parsed with Python's html.parser, for
check_html.py and check_system_html.py: balanced elements, nothing loaded
from outside the page, and the cells and figures of its tables."""

import html.parser

VOID = {"meta", "br", "input", "hr", "img", "link", "wbr", "col", "area", "base", "source"}
# Elements that load or embed something from elsewhere, and attributes that name it.
LOADING = {"link", "img", "iframe", "object", "embed", "base", "audio", "video", "source",
           "picture", "frame", "frameset", "applet", "form", "use", "image"}
REFERENCE_ATTRIBUTES = {"href", "src", "srcset", "action", "formaction", "poster", "data",
                        "background", "xlink:href", "ping", "manifest", "codebase", "cite"}
# The one link of a page: it holds back the page's first drawing until its
# script is parsed, and loads nothing.
RENDER_HOLD = {"rel": "expect", "href": "#page-script", "blocking": "render"}


class Node:
    def __init__(self, tag, attrs, parent):
        self.tag, self.attrs, self.parent, self.children = tag, dict(attrs), parent, []

    def text(self):
        return "".join(c if isinstance(c, str) else c.text() for c in self.children)

    def all(self, tag=None, **attrs):
        for child in self.children:
            if isinstance(child, str):
                continue
            if (tag is None or child.tag == tag) and all(
                    child.attrs.get(k.rstrip("_").replace("_", "-")) == v for k, v in attrs.items()):
                yield child
            yield from child.all(tag, **attrs)

    def first(self, tag=None, **attrs):
        return next(self.all(tag, **attrs), None)


class Page(html.parser.HTMLParser):
    def __init__(self, problems, in_page_links=False):
        super().__init__(convert_charrefs=True)
        self.problems = problems
        # A system's page links to its own parts (href="#id"), and to nothing else.
        self.in_page_links = in_page_links
        self.ids, self.links = [], []
        self.root = Node("#document", [], None)
        self.open = self.root
        self.doctype = None

    def handle_decl(self, decl):
        self.doctype = decl

    def handle_starttag(self, tag, attrs):
        if tag == "link" and dict(attrs) == RENDER_HOLD and self.open.tag == "head":
            self.open.children.append(Node(tag, attrs, self.open))
            return
        for name, value in attrs:
            if name == "id":
                self.ids.append(value)
            if name.startswith("on"):
                self.problems.append(f"event-handler attribute {name} on <{tag}>")
            if (self.in_page_links and tag == "a" and name == "href" and value
                    and value.startswith("#")):
                self.links.append(value[1:])
            elif name in REFERENCE_ATTRIBUTES:
                self.problems.append(f"reference attribute {name}={value!r} on <{tag}>")
            if value and ("://" in value or value.startswith("//") or "url(" in value):
                self.problems.append(f"a URL in {name}={value!r} on <{tag}>")
        if tag in LOADING:
            self.problems.append(f"element <{tag}> loads from elsewhere")
        node = Node(tag, attrs, self.open)
        self.open.children.append(node)
        if tag not in VOID:
            self.open = node

    def handle_startendtag(self, tag, attrs):
        self.handle_starttag(tag, attrs)
        if tag not in VOID:
            self.open = self.open.parent

    def handle_endtag(self, tag):
        if tag in VOID:
            self.problems.append(f"end tag of the void element {tag}")
        elif self.open.tag != tag:
            self.problems.append(f"</{tag}> closes <{self.open.tag}>")
        else:
            self.open = self.open.parent

    def handle_data(self, data):
        self.open.children.append(data)


def as_page_text(text):
    """A source text as the page shows it: the controls as their pictures."""
    return "".join(chr(0x2400 + ord(c)) if ord(c) < 0x20 and c not in "\t\n" else
                   "\u2421" if c == "\x7f" else c for c in text)


def number(cell):
    return int(cell.attrs["data-value"])


def cells(row):
    return [c for c in row.children if not isinstance(c, str) and c.tag in ("td", "th")]
