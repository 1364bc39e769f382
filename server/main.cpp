// tarmolin-server: the game hub's backend.
#include "server/app/Program.h"

int main(int argc, char** argv) { return server::app::RunProgram(argc, argv); }
