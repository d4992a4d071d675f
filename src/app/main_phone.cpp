// The phone controller: the phone role, runnable on a desktop for development.
#include "private_arguments.h"
#include "startup.h"

int main(int argc, char** argv) {
    // First of all: the pairing link in the arguments carries a code other users could read.
    corvanta::PrivateArguments arguments(argc, argv);
    return corvanta::runCorvanta(arguments.argc(), arguments.argv(), /*isMac=*/false);
}
