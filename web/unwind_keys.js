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
for (const name of ['onKeydown', 'onKeyup']) {
  const listener = GLUT[name];
  GLUT[name] = (event) => {
    try {
      listener(event);
    } catch (error) {
      handleException(error);
    }
  };
}
