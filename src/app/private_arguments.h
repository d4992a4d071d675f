#pragma once

#include <string>
#include <vector>

namespace corvanta {

// The program's arguments, taken out of the process's argument memory: the process list shows that
// memory to every user of the computer, and the phone role's argument is a pairing link with its
// code. The program works on a private copy; the original strings are blanked in place.
class PrivateArguments {
public:
    PrivateArguments(int argc, char** argv);
    PrivateArguments(const PrivateArguments&) = delete;
    PrivateArguments& operator=(const PrivateArguments&) = delete;

    // For QApplication, which keeps both for its lifetime.
    int& argc() { return m_argc; }
    char** argv() { return m_pointers.data(); }

private:
    std::vector<std::string> m_strings;
    std::vector<char*> m_pointers;
    int m_argc;
};

}  // namespace corvanta
