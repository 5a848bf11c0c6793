/* The report page's controls: sorting the tables by a column, narrowing a
 * table to the rows whose name or module file holds a text (with the totals
 * of the rows shown) and recomputing the estimate with other figures. The
 * page reads well without them: the tables then stand in the report's order
 * and the report's own estimate stands. */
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

  function grouped(n) {
    return String(n).replace(/\B(?=(\d{3})+(?!\d))/g, ',');
  }

  /* A row of the foot that holds the totals of the rows the filter shows:
   * the sums of the columns whose totals are sums (a Y counts one). */
  function shownTotals(table) {
    var foot = table.tFoot;
    if (!foot || !foot.rows.length) return null;
    var headings = table.tHead.rows[0].cells;
    var row = foot.rows[0].cloneNode(true);
    row.className = 'shown-totals';
    row.hidden = true;
    var sums = [];
    Array.prototype.forEach.call(row.cells, function (cell, index) {
      var heading = headings[index];
      var summed = index > 0 && cell.hasAttribute('data-value') && heading &&
        !heading.hasAttribute('data-unsummed');
      sums.push(summed ? 0 : null);
      if (index > 0) cell.textContent = '';
      cell.removeAttribute('data-value');
    });
    foot.appendChild(row);
    return { row: row, sums: sums };
  }

  function addRow(sums, row) {
    if (row.hasAttribute('data-unmeasured')) return;
    Array.prototype.forEach.call(row.cells, function (cell, index) {
      if (sums[index] === null || sums[index] === undefined) return;
      if (cell.hasAttribute('data-value')) {
        sums[index] += Number(cell.getAttribute('data-value'));
      } else if (cell.textContent === 'Y') {
        sums[index] += 1;
      }
    });
  }

  Array.prototype.forEach.call(document.querySelectorAll('input[data-filter]'), function (input) {
    var table = document.getElementById(input.getAttribute('data-filter'));
    if (!table) return;
    var controls = input.closest('.controls');
    var shown = controls.querySelector('.shown');
    var rows = table.tBodies[0].rows;
    var columns = [];
    Array.prototype.forEach.call(table.tHead.rows[0].cells, function (cell, index) {
      if (cell.hasAttribute('data-filtered')) columns.push(index);
    });
    if (!columns.length) columns.push(0);
    var totals = shownTotals(table);
    function narrow() {
      var wanted = input.value.trim().toUpperCase();
      var count = 0;
      var sums = totals ? totals.sums.slice() : null;
      Array.prototype.forEach.call(rows, function (row) {
        var match = wanted === '' || columns.some(function (index) {
          var cell = row.cells[index];
          return cell && cell.textContent.toUpperCase().indexOf(wanted) !== -1;
        });
        row.hidden = !match;
        if (!match) return;
        count += 1;
        if (sums) addRow(sums, row);
      });
      shown.textContent = count + ' of ' + rows.length + ' rows shown';
      if (!totals) return;
      totals.row.hidden = wanted === '';
      totals.row.cells[0].textContent = 'Rows shown (' + grouped(count) + ')';
      sums.forEach(function (sum, index) {
        if (sum !== null) totals.row.cells[index].textContent = grouped(sum);
      });
    }
    input.addEventListener('input', narrow);
    controls.hidden = false;
    narrow();
  });

  /* The estimate recomputed with another rate, day or scaling: the points
   * are the report's (scaled and truncated as it scales them), the hours
   * written as the report writes them to four decimals, the days to one
   * decimal and the cost to the cent, both truncated. */
  function truncated(value, decimals) {
    var scale = Math.pow(10, decimals);
    return Math.trunc(value * scale + (value >= 0 ? 1e-9 : -1e-9)) / scale;
  }

  function fixed(value, decimals) {
    var text = truncated(value, decimals).toFixed(decimals);
    var parts = text.split('.');
    return grouped(parts[0]) + (parts.length > 1 ? '.' + parts[1] : '');
  }

  Array.prototype.forEach.call(document.querySelectorAll('.adjust'), function (box) {
    var inputs = box.querySelectorAll('input, select');
    var field = function (suffix) {
      return Array.prototype.find.call(inputs, function (input) {
        return input.id.slice(-suffix.length) === suffix;
      });
    };
    var perHour = field('points-per-hour');
    var perDay = field('hours-per-day');
    var cost = field('cost-per-hour');
    var scaling = field('files-scaling');
    var results = box.querySelectorAll('dd span');
    function recompute() {
      var points = Number(box.getAttribute('data-points-' + scaling.value));
      var rate = Number(perHour.value);
      var day = Number(perDay.value);
      var hours = rate > 0 ? points / rate : NaN;
      results[0].textContent = isFinite(hours) ? String(Number(hours.toFixed(4))) : '\u2013';
      results[1].textContent = isFinite(hours) && day > 0 ? fixed(hours / day, 1) : '\u2013';
      var money = cost.value.trim() === '' ? NaN : Number(cost.value);
      results[2].textContent = isFinite(hours) && isFinite(money) ? fixed(hours * money, 2) : '';
    }
    Array.prototype.forEach.call(inputs, function (input) {
      input.addEventListener('input', recompute);
      input.addEventListener('change', recompute);
    });
    box.querySelector('button[data-restore]').addEventListener('click', function () {
      perHour.value = perHour.getAttribute('data-default');
      perDay.value = perDay.getAttribute('data-default');
      cost.value = '';
      scaling.value = 'rows';
      recompute();
    });
    box.hidden = false;
    recompute();
  });

  /* Printed, every message line is on the paper. */
  window.addEventListener('beforeprint', function () {
    Array.prototype.forEach.call(document.querySelectorAll('details'), function (details) {
      details.open = true;
    });
  });
})();
