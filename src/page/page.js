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

  /* What a row shows, taken before a sort moves it: the row's attributes
   * and, cell by cell, the cell's attributes and its text (a string when the
   * cell holds one text node, else the nodes it holds). Attributes are kept
   * as a list of names and values. */
  function attributesOf(element) {
    var list = [];
    var attributes = element.attributes;
    for (var i = 0; i < attributes.length; i += 1) {
      list.push(attributes[i].name, attributes[i].value);
    }
    return list;
  }

  function contentOf(row) {
    var cells = [];
    var shape = '';
    for (var cell = row.firstElementChild; cell; cell = cell.nextElementSibling) {
      var only = cell.firstChild;
      var text = only && !only.nextSibling && only.nodeType === Node.TEXT_NODE;
      cells.push({
        attributes: attributesOf(cell),
        inside: text ? only.data : Array.prototype.slice.call(cell.childNodes)
      });
      shape += cell.tagName + ' ';
    }
    return { attributes: attributesOf(row), cells: cells, shape: shape };
  }

  function named(list, name) {
    for (var i = 0; i < list.length; i += 2) {
      if (list[i] === name) return true;
    }
    return false;
  }

  /* The element had the attributes `had` and gets `wanted`. When both name
   * the same attributes in the same order, only the values that differ are
   * set. */
  function setAttributes(element, had, wanted) {
    var i;
    var alike = had.length === wanted.length;
    for (i = 0; alike && i < had.length; i += 2) alike = had[i] === wanted[i];
    if (!alike) {
      for (i = 0; i < had.length; i += 2) {
        if (!named(wanted, had[i])) element.removeAttribute(had[i]);
      }
    }
    for (i = 0; i < wanted.length; i += 2) {
      if (!alike || had[i + 1] !== wanted[i + 1]) element.setAttribute(wanted[i], wanted[i + 1]);
    }
  }

  /* Row `row`, which showed `had`, shows `wanted`, a row of the same cells.
   * A text is changed where it stands (a cell that held one text still holds
   * it: only nodes kept in a list are moved away); other nodes are moved. */
  function show(row, had, wanted) {
    setAttributes(row, had.attributes, wanted.attributes);
    var index = 0;
    for (var cell = row.firstElementChild; cell; cell = cell.nextElementSibling) {
      var was = had.cells[index];
      var now = wanted.cells[index];
      index += 1;
      setAttributes(cell, was.attributes, now.attributes);
      if (typeof was.inside === 'string' && typeof now.inside === 'string') {
        if (was.inside !== now.inside) cell.firstChild.data = now.inside;
        continue;
      }
      while (cell.firstChild) cell.removeChild(cell.firstChild);
      if (typeof now.inside === 'string') {
        cell.appendChild(document.createTextNode(now.inside));
      } else {
        now.inside.forEach(function (node) { cell.appendChild(node); });
      }
    }
  }

  /* Which row shows place i once the rows are in the order of `entries`
   * (the places they come from): the row standing there if it has the cells
   * wanted, else one with those cells from a place that wants others, moved
   * there. Returns the rows by place, as their places before. */
  function placeRows(body, rows, contents, entries) {
    var places = rows.map(function (row, place) { return place; });
    var spare = Object.create(null);
    var moved = [];
    entries.forEach(function (entry, place) {
      var standing = contents[place].shape;
      if (standing === contents[entry.position].shape) return;
      (spare[standing] = spare[standing] || []).push(place);
      moved.push(place);
    });
    moved.forEach(function (place) {
      places[place] = spare[contents[entries[place].position].shape].pop();
    });
    /* A row that moves goes before the next row that stays. */
    var before = [];
    var next = null;
    for (var place = rows.length - 1; place >= 0; place -= 1) {
      before[place] = next;
      if (places[place] === place) next = rows[place];
    }
    moved.forEach(function (place) {
      body.insertBefore(rows[places[place]], before[place]);
    });
    return places;
  }

  /* A sort keeps the rows where they stand and moves what they show: a
   * browser then lays out the cells' new texts, not a whole new table,
   * which on 10,000 rows takes half the time or less. A row moves only
   * where its cells are not those of the row whose place it takes (an
   * unmeasured row among measured ones). */
  function sortTable(table, heading, index) {
    var numeric = heading.getAttribute('data-type') === 'number';
    var ascending = heading.getAttribute('aria-sort') !== 'ascending';
    var body = table.tBodies[0];
    var rows = Array.prototype.slice.call(body.rows);
    var entries = rows.map(function (row, position) {
      return {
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
    var contents = rows.map(contentOf);
    var places = placeRows(body, rows, contents, entries);
    entries.forEach(function (entry, place) {
      var row = places[place];
      if (row !== entry.position) show(rows[row], contents[row], contents[entry.position]);
    });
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
