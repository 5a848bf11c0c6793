/* The comparison page's control: the rows that are the same in both
 * documents are hidden until the box above their table is ticked. Without
 * script the box stays hidden and every row shows. */
(function () {
  'use strict';

  Array.prototype.forEach.call(document.querySelectorAll('input[data-same-rows]'), function (box) {
    var table = document.getElementById(box.getAttribute('data-same-rows'));
    if (!table) return;
    var controls = box.closest('.controls');
    function show() {
      table.classList.toggle('hides-same', !box.checked);
    }
    box.addEventListener('change', show);
    controls.hidden = false;
    show();
  });
})();
