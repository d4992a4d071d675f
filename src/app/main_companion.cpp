// The PC companion: the computer role.
#include "startup.h"

int main(int argc, char** argv) {
    return corvanta::runCorvanta(argc, argv, /*isMac=*/true);
}
