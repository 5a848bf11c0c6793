/* The report page's controls: sorting the tables by a column and narrowing
 * a table to the rows whose name holds a text. The page reads well without
 * them: the tables then stand in the report's order. */
(function () {
  'use strict';

  /* The key of a row for column `index`: a number for numeric columns, the
   * text otherwise; null when the row has no cell of its own there. */
  function keyOf(row, index, numeric) {
    var cell = row.cells[index];
    if (!cell || cell.colSpan > 1) return null;
    if (numeric) return Number(cell.getAttribute('data-value'));
    return cell.textContent;
  }

  function compareKeys(a, b) {
    if (a === b) return 0;
    if (a === null) return 1;
    if (b === null) return -1;
    return a < b ? -1 : 1;
  }

  function sortTable(table, heading, index) {
    var numeric = heading.getAttribute('data-type') === 'number';
    var ascending = heading.getAttribute('aria-sort') !== 'ascending';
    var body = table.tBodies[0];
    var rows = Array.prototype.slice.call(body.rows);
    var entries = rows.map(function (row, position) {
      return {
        row: row,
        position: position,
        unmeasured: row.hasAttribute('data-unmeasured'),
        key: keyOf(row, index, numeric)
      };
    });
    entries.sort(function (a, b) {
      /* Rows that were not measured stay after the measured ones. */
      if (a.unmeasured !== b.unmeasured) return a.unmeasured ? 1 : -1;
      var order = compareKeys(a.key, b.key);
      if (order !== 0 && a.key !== null && b.key !== null && !ascending) order = -order;
      return order !== 0 ? order : a.position - b.position;
    });
    /* The body is taken out while its rows are put in order, so that the
     * page is laid out once, not once per moved row. */
    var next = body.nextSibling;
    table.removeChild(body);
    entries.forEach(function (entry) {
      body.appendChild(entry.row);
    });
    table.insertBefore(body, next);
    Array.prototype.forEach.call(table.tHead.rows[0].cells, function (cell) {
      cell.removeAttribute('aria-sort');
    });
    heading.setAttribute('aria-sort', ascending ? 'ascending' : 'descending');
  }

  Array.prototype.forEach.call(document.querySelectorAll('table.sortable'), function (table) {
    Array.prototype.forEach.call(table.tHead.rows[0].cells, function (heading, index) {
      var button = heading.querySelector('button');
      if (!button) return;
      button.addEventListener('click', function () {
        sortTable(table, heading, index);
      });
    });
  });

  Array.prototype.forEach.call(document.querySelectorAll('input[data-filter]'), function (input) {
    var table = document.getElementById(input.getAttribute('data-filter'));
    if (!table) return;
    var controls = input.closest('.controls');
    var shown = controls.querySelector('.shown');
    var rows = table.tBodies[0].rows;
    function narrow() {
      var wanted = input.value.trim().toUpperCase();
      var count = 0;
      Array.prototype.forEach.call(rows, function (row) {
        var name = row.cells[0].textContent.toUpperCase();
        var match = wanted === '' || name.indexOf(wanted) !== -1;
        row.hidden = !match;
        if (match) count += 1;
      });
      shown.textContent = count + ' of ' + rows.length + ' rows shown';
    }
    input.addEventListener('input', narrow);
    controls.hidden = false;
    narrow();
  });
})();
