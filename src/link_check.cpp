// src/link_check.cpp: the program that each part of the library is linked into whole, with
// only the parts it may use, so that a call into any other part fails to link.
int main() { return 0; }
