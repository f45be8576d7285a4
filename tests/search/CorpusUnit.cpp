// The corpus and the comparison helpers are shared with bench/; the test program
// compiles the same sources rather than keeping a second copy.
#include "../../bench/support/Corpus.cpp"
#include "../../bench/support/SearchCompare.cpp"
