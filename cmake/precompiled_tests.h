// The test programs' precompiled headers: the common ones and Qt Test. Qt Test's headers depend on
// the modules a program links and on its folder (QT_TESTCASE_BUILDDIR), so each test program
// precompiles its own copy.
#pragma once

#include "precompiled.h"

#include <QSignalSpy>
#include <QTest>
