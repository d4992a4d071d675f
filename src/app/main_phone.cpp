// The phone controller: the phone role, runnable on a desktop for development.
#include "startup.h"

int main(int argc, char** argv) {
    return corvanta::runCorvanta(argc, argv, /*isMac=*/false);
}
