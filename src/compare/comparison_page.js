/* The comparison page's controls: above a table of changes, choices that
 * narrow its rows by change and by where each procedure was measured, and a
 * box that shows the rows that are the same as well (hidden until it is
 * ticked). Without script the controls stay hidden and every row shows. */
(function () {
  'use strict';

  Array.prototype.forEach.call(document.querySelectorAll('.controls[data-rows]'), function (controls) {
    var table = document.getElementById(controls.getAttribute('data-rows'));
    if (!table) return;
    var change = controls.querySelector('select[data-change-filter]');
    var measured = controls.querySelector('select[data-measured-filter]');
    var same = controls.querySelector('input[data-same-rows]');
    var shown = controls.querySelector('.shown');
    var rows = table.tBodies[0].rows;
    function narrow() {
      var count = 0;
      Array.prototype.forEach.call(rows, function (row) {
        var classes = row.classList;
        var match = (!classes.contains('same') || (same !== null && same.checked)) &&
          (change === null || change.value === '' || classes.contains(change.value)) &&
          (measured === null || measured.value === '' ||
            classes.contains('measured-' + measured.value));
        row.hidden = !match;
        if (match) count += 1;
      });
      shown.textContent = count + ' of ' + rows.length + ' rows shown';
    }
    [change, measured, same].forEach(function (control) {
      if (control !== null) control.addEventListener('change', narrow);
    });
    controls.hidden = false;
    narrow();
  });
})();
