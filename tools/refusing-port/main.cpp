// refusing-port COMMAND [ARGS...]: runs COMMAND with REFUSING_PORT set to a loopback port that
// refuses connections at once and stays held while COMMAND runs.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "RefusingPort.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: refusing-port COMMAND [ARGS...]\n");
    return 2;
  }
  const int port = refusing_port::Hold();
  if (port == 0) {
    std::perror("refusing-port: no loopback socket");
    return 1;
  }
  ::setenv("REFUSING_PORT", std::to_string(port).c_str(), 1);
  ::execvp(argv[1], argv + 1);
  std::perror("refusing-port: cannot run the command");
  return 127;
}
