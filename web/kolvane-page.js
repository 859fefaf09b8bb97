// SPDX-License-Identifier: MIT
// The page around the program: it starts kolvane.js only where WebGL works,
// hands it the canvas, asks for a redraw when the tab is shown again or the
// page is zoomed, and says so when the program has ended.
'use strict';
(function () {
  const canvas = document.getElementById('canvas');
  const message = document.getElementById('message');
  let ended = false;

  function replaceCanvas(text) {
    message.textContent = text;
    canvas.remove();
    document.querySelector('p.keys').remove();
  }

  function webglWorks() {
    try {
      const probe = document.createElement('canvas');
      return Boolean(probe.getContext('webgl') || probe.getContext('experimental-webgl'));
    } catch (error) {
      return false;
    }
  }

  if (!webglWorks()) {
    replaceCanvas('Kolvane needs WebGL, which this browser does not offer or has turned off. ' +
                  'Turn on WebGL (or hardware acceleration) in its settings, or open this page in another browser.');
    return;
  }

  // Registered before GLUT's own listeners on the window, so once the
  // program has ended no key reaches them.
  for (const type of ['keydown', 'keypress', 'keyup']) {
    window.addEventListener(type, (event) => {
      if (ended) {
        event.stopImmediatePropagation();
      }
    }, true);
  }

  function redraw() {
    if (!ended && typeof Module._glutPostRedisplay === 'function') {
      Module._glutPostRedisplay();
    }
  }
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'visible') {
      redraw();
    }
  });
  // Zooming changes the device pixels per CSS pixel; the query matches only
  // the current ratio, so it is renewed after every change.
  function watchZoom() {
    const query = window.matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`);
    query.addEventListener('change', () => {
      redraw();
      watchZoom();
    }, { once: true });
  }
  watchZoom();
  window.addEventListener('resize', redraw);

  window.Module = {
    canvas,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    // Called by unwind_keys.js when exit() unwinds out of a key listener.
    onExit: (status) => {
      if (!ended) {
        ended = true;
        replaceCanvas(`Kolvane has ended (exit status ${status}). Reload the page to start it again.`);
      }
    },
    onAbort: (what) => {
      ended = true;
      replaceCanvas(`Kolvane stopped on an error (${what}). Reload the page to start it again.`);
    },
  };
  const program = document.createElement('script');
  program.src = 'kolvane.js';
  document.body.appendChild(program);
})();
