#pragma once
// Counts every allocation of the program that links AllocationCounter.cpp (it replaces the
// global operator new), to show that a piece of code allocates nothing.

namespace enginetest {

long AllocationCount();

}  // namespace enginetest
