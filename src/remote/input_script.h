#pragma once

#include <QString>

namespace corvanta::remote {

// The PowerShell program of the input process. It reads one command per line from its standard
// input until the input ends or a line is empty, and injects each with SendInput:
//   move X Y      absolute pointer move to fractions X, Y of the virtual desktop (all displays)
//   click X Y B   press and release at X, Y; B 1 is the right button, anything else the left
//   scroll DX DY  one wheel turn of DY × 120 (DX is ignored)
//   text B64      types the UTF-8 text in Base64, one Unicode key press per UTF-16 code unit
QString inputScript();

}  // namespace corvanta::remote
