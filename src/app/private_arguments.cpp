#include "private_arguments.h"

#include <cstring>

namespace corvanta {

PrivateArguments::PrivateArguments(int argc, char** argv) : m_strings(argv, argv + argc), m_argc(argc) {
    for (std::string& argument : m_strings) m_pointers.push_back(argument.data());
    m_pointers.push_back(nullptr);  // argv[argc] is null, as the system's is
    // The program's name stays, so the process list still tells which program runs.
    for (int i = 1; i < argc; ++i) std::memset(argv[i], 0, std::strlen(argv[i]));
}

}  // namespace corvanta
