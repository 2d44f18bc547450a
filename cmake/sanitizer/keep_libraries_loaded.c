/* Sanitizer builds only: libraries opened at run time (the GL driver, the video libraries,
 * SDL's helpers) stay mapped until the process ends. The leak checker runs at exit; a library
 * closed before then leaves blocks it still owns reported as leaks from an unknown module,
 * with no name to tell or suppress them by. */
int dlclose(void* handle) {
  (void)handle;
  return 0;
}
