// SPDX-License-Identifier: MIT
// Appended to emscripten's glue (--post-js), inside its scope.
//
// exit() leaves the program by throwing ExitStatus up through the stack of
// whatever called into it. emscripten's GLUT calls the keyboard function
// straight from its key listeners, where nothing catches it, so every quit
// key would end in an uncaught exception. The listeners are read from GLUT
// when glutInit installs them, which is after this runs: the WebAssembly is
// still loading. handleException is what emscripten's own callbacks end in:
// it takes ExitStatus and the main loop's 'unwind' quietly and hands
// anything else to quit_.
//
// The page hears of the exit here, through Module.onExit. The glue calls
// that hook only when its runtime shuts down, which it never does while
// GLUT's callbacks keep it alive; and emscripten 3.1.65 and later no longer
// take Module.quit, the hook the glue calls on every exit in 3.1.6.
for (const name of ['onKeydown', 'onKeyup']) {
  const listener = GLUT[name];
  GLUT[name] = (event) => {
    try {
      listener(event);
    } catch (error) {
      if (error instanceof ExitStatus && Module['onExit']) {
        Module['onExit'](error.status);
      }
      handleException(error);
    }
  };
}
