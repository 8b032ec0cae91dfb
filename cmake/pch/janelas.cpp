// The unit that compiles janelas.h once for every target that reuses it.
