// The unit that compiles nucleo.h once for every target that reuses it.
