// tessarine_headless SCRIPT: plays the key script (format: headless_game.cpp) on a memory
// terminal, prints what its marks print, and exits with status 1 when an expectation failed
// or the game did not end.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "headless_game.h"

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s SCRIPT\n", argv[0]);
    return 2;
  }
  std::ifstream file(argv[1], std::ios::binary);
  if (!file) {
    std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
    return 2;
  }
  std::stringstream script;
  script << file.rdbuf();
  headless_result result = run_headless_script(script.str());
  std::fputs(result.output.c_str(), stdout);
  for (const std::string &failure : result.failures) std::fprintf(stderr, "%s: %s\n", argv[1], failure.c_str());
  if (!result.finished) std::fprintf(stderr, "%s: the game did not end\n", argv[1]);
  return result.failures.empty() && result.finished ? 0 : 1;
}
