// Program entry: the front end opens its windows and runs the game.
#include "frontend/shell.h"

int main(int argc, char **argv) { return frontend_main(argc, argv); }
