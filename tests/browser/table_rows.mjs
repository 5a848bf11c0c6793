// The rows of a sortable table as wholes, for the browser tests: each body
// row's attributes and, cell by cell, the cell's attributes and content, the
// attributes in name order and the rows in the order of that text. A sort
// moves what rows show; it must move them whole, the attributes that a
// filter sets included, so this stays the same through every sort.
export async function wholeRows(page, table) {
  return page.$$eval(`${table} tbody tr`, (rows) => {
    const tag = (element) => [element.tagName,
      ...[...element.attributes].map((a) => `${a.name}="${a.value}"`).sort()].join(' ');
    return JSON.stringify(rows.map((row) =>
      [tag(row), ...[...row.cells].map((cell) => `${tag(cell)}>${cell.innerHTML}`)].join(' | ')).sort());
  });
}
